#pragma once
// ServiceList: what the boot creates, in the fixed boot order. Each slot is a service name
// and a function that puts that service's component on the node the boot made for it
// (named after the service). Unfilled slots are skipped, so the app slots in the services
// that live outside the framework library (the audio services) by name:
//
//   basalt::ServiceList services = basalt::ServiceList::Default();
//   services.Set<basalt::AudioGroupManager>();   // or Set("AudioGroupManager", fn)
//   basalt::RegisterBootScene(engine, std::move(services));

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/node.h"

namespace basalt {

class ServiceList {
 public:
  using Create = std::function<void(ph::Node&)>;
  using Entry = std::pair<std::string, Create>;

  // Each service is created after those before it, so it may use them in its set-up.
  static constexpr std::array<std::string_view, 9> kBootOrder = {
      "JsonManager",       "DataManager",          "SceneManager",
      "AudioGroupManager", "AudioSettingsManager", "AudioStreamManager",
      "InputController",   "NetworkManager",       "VibroManager"};

  // Every slot empty.
  ServiceList();
  // The slots of the services the framework library holds, filled.
  static ServiceList Default();

  // Fills (or refills) the slot of a service of the boot order. Another name is logged as an
  // error and refused: the order is fixed.
  bool Set(std::string_view name, Create create);
  template <class T>
  bool Set() {
    return Set(T::kServiceName, Of<T>());
  }
  // Empties a slot.
  void Clear(std::string_view name);
  bool Has(std::string_view name) const;

  // The filled slots, in boot order.
  std::vector<Entry> Entries() const;

  template <class T>
  static Create Of() {
    return [](ph::Node& node) { node.template AddComponent<T>(); };
  }

 private:
  std::array<Create, kBootOrder.size()> _slots;
};

}  // namespace basalt
