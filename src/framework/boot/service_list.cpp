/*
 * Keeps one creation function per service in an array parallel to kBootOrder. Names are turned
 * into slot indexes by SlotOf, so the order of Set calls has no effect on the order in which
 * Entries hands the services to the boot.
 */
#include "framework/boot/service_list.h"

#include <string>

#include "framework/data/data_manager.h"
#include "framework/input/input_controller.h"
#include "framework/json/json_manager.h"
#include "framework/network/network_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

size_t SlotOf(std::string_view name) {
  for (size_t i = 0; i < ServiceList::kBootOrder.size(); ++i)
    if (ServiceList::kBootOrder[i] == name) return i;
  // One past the last slot means not found: "DataManager" gives 1, an unknown name gives 9.
  // Callers must test for it before indexing _slots.
  return ServiceList::kBootOrder.size();
}

}  // namespace

ServiceList::ServiceList() = default;

// The audio services live in their own library; the app slots them in by name.
ServiceList ServiceList::Default() {
  ServiceList list;
  list.Set<JsonManager>();
  list.Set<DataManager>();
  list.Set<SceneManager>();
  list.Set<InputController>();
  list.Set<NetworkManager>();
  list.Set<VibroManager>();
  return list;
}

bool ServiceList::Set(std::string_view name, Create create) {
  const size_t slot = SlotOf(name);
  if (slot == kBootOrder.size()) {
    ph::log::Error("ServiceList: '" + std::string(name) +
                   "' is not a service of the boot order; it is not created at boot.");
    return false;
  }
  // Replaces whatever the slot held; an empty function leaves it unfilled.
  _slots[slot] = std::move(create);
  return true;
}

void ServiceList::Clear(std::string_view name) {
  // An unknown name is ignored without a log, unlike in Set.
  if (const size_t slot = SlotOf(name); slot < kBootOrder.size()) _slots[slot] = nullptr;
}

bool ServiceList::Has(std::string_view name) const {
  const size_t slot = SlotOf(name);
  return slot < kBootOrder.size() && static_cast<bool>(_slots[slot]);
}

std::vector<ServiceList::Entry> ServiceList::Entries() const {
  std::vector<Entry> out;
  for (size_t i = 0; i < kBootOrder.size(); ++i)
    if (_slots[i]) out.emplace_back(std::string(kBootOrder[i]), _slots[i]);
  // For Default() this holds six entries, with InputController straight after SceneManager because
  // slots 3 to 5 are empty.
  return out;
}

}  // namespace basalt
