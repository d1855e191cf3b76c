#pragma once
// Component: behaviour attached to a node. The lifecycle, in one place:
//
//   Awake      once, when the component is added to a node that is active in the hierarchy,
//              or later when its node first becomes active. Inside Instantiate and scene
//              building it runs after the whole tree exists, so siblings can be looked up.
//   OnEnable   after Awake, and every time the component becomes enabled and its node active.
//   Start      once, before its first Update, in the frame's start phase.
//   FixedUpdate / Update / LateUpdate   while enabled and active (FixedUpdate only after Start).
//              Only classes that override a phase are called in it: the empty defaults tell
//              the engine so the first time they run, and it calls them no more.
//   OnDisable  when it stops being enabled-and-active, and before OnDestroy.
//   OnDestroy  once, at the end of the frame in which it (or its node) was destroyed, if it
//              had awoken.
//
// Routines started by a component stop when its node is deactivated or it is destroyed;
// disabling the component alone does not stop them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {

class Node;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& GetNode() const { return *_node; }
  Engine& GetEngine() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an active node, and not yet destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyRequested() const { return _destroyRequested; }
  bool HasStarted() const { return _started; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // Routines this component still keeps track of (ended ones are forgotten as new ones start).
  size_t TrackedRoutineCount() const { return _routines.size(); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Engine;

  // The per-frame phases, in the engine's order of their lists. Private, so no override can
  // call a default and be taken for a class without that phase.
  enum Phase : uint8_t { kFixedUpdatePhase, kUpdatePhase, kLateUpdatePhase, kPhaseCount };
  virtual void FixedUpdate() { _phases &= ~(1u << kFixedUpdatePhase); }
  virtual void Update() { _phases &= ~(1u << kUpdatePhase); }
  virtual void LateUpdate() { _phases &= ~(1u << kLateUpdatePhase); }

  void RunAwakeAndEnable();
  void RefreshEnabledState();
  bool ShouldBeLive() const;

  Node* _node = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _live = false;  // OnEnable has run and OnDisable has not
  bool _started = false;
  bool _destroyRequested = false;
  // Phases the class may override (a bit goes when the default runs) and the component's
  // place in each of the engine's phase lists.
  uint8_t _phases = (1u << kPhaseCount) - 1;
  size_t _phaseIndex[kPhaseCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  // Creation order, which is the order of Start; set when it is not live at its start phase,
  // so the engine queues its Start again when it first goes live.
  uint64_t _attachOrder = 0;
  bool _startWaitsForEnable = false;
  std::vector<std::weak_ptr<RoutineState>> _routines;
};

}  // namespace ph
