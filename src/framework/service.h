#pragma once
// The framework's service pattern, written once for every service:
//  - `Instance()` returns the stored service, or creates a persistent "<Name>_HOT_INSTANCE"
//    object carrying it (and says so in the log) when nobody created it yet;
//  - a service component that finds another instance already stored removes its own object;
//    otherwise it stores itself, persists across scene loads and runs its set-up.
//
//   class DataManager : public basalt::Service<DataManager, IDataManager> {
//    public:
//     static constexpr const char* kServiceName = "DataManager";
//    protected:
//     void SetUp() override;  // the service's own set-up, run once while it is being added
//   };
//
// The instance belongs to the running engine (a slot among its systems), so two engines never
// share a service and a new engine starts with none.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {

template <class Derived, class Interface>
class Service : public ph::Component, public Interface {
 public:
  static Interface& Instance() { return HotInstance(); }

  // The concrete service, created the same way when missing.
  static Derived& HotInstance() {
    ph::Engine& engine = ph::Engine::Current();
    ph::Ref<Derived>& slot = Slot(engine);
    if (Derived* stored = slot.Get()) return *stored;
    const std::string name = Derived::kServiceName;
    ph::log::Warning(name + " wasn't created. Creating hot instance.");
    // Set up now even when asked for while a scene or template is built: the caller uses it.
    ph::Engine::BuildPause setUpNow(engine);
    ph::Node& node = engine.CreateNode(name + "_HOT_INSTANCE");
    // Awake stores it; storing again changes nothing.
    Derived& created = node.AddComponent<Derived>();
    slot = ph::Ref<Derived>(created);
    return created;
  }

  // The stored instance without creating one (null when there is none, or no engine runs).
  static Derived* StoredInstance() {
    ph::Engine* engine = ph::Engine::TryCurrent();
    return engine ? Slot(*engine).Get() : nullptr;
  }

 protected:
  // The service's own set-up; runs only for the instance that stays in charge.
  virtual void SetUp() {}

  void Awake() override {
    ph::Ref<Derived>& slot = Slot(GetEngine());
    if (Derived* stored = slot.Get(); stored && stored != this) {
      GetNode().SetActive(false);
      GetEngine().Destroy(GetNode());
      _isDuplicate = true;
      return;
    }
    slot = ph::Ref<Derived>(static_cast<Derived*>(this));
    GetEngine().DontDestroyOnLoad(GetNode());
    SetUp();
  }

  bool IsDuplicate() const { return _isDuplicate; }

 private:
  struct InstanceSlot : ph::EngineSystem {
    explicit InstanceSlot(ph::Engine&) {}
    ph::Ref<Derived> instance;
  };
  static ph::Ref<Derived>& Slot(ph::Engine& engine) {
    return engine.System<InstanceSlot>().instance;
  }
  bool _isDuplicate = false;
};

}  // namespace basalt
