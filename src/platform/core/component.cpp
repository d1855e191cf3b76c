/*
 * Keeps a component's live state in line with its flags and its node. Awake, enabling and teardown
 * end in RefreshEnabledState, which calls OnEnable or OnDisable only when ShouldBeLive differs
 * from _live. Routines are run by the engine; the component keeps weak references so that it can
 * stop them.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace ph {

Component::~Component() = default;

Engine& Component::GetEngine() const {
  return _node->GetEngine();
}

bool Component::ShouldBeLive() const {
  return _awoken && _enabled && !_destroyRequested && _node->ActiveInHierarchy();
}

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyRequested && _node->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  RefreshEnabledState();
}

void Component::RefreshEnabledState() {
  const bool live = ShouldBeLive();
  if (live == _live) return;
  // Stored before the callbacks, so an OnEnable that disables the component re-enters with the
  // right state and gets its OnDisable.
  _live = live;
  GetEngine().RefreshRuns(*this);
  if (live) {
    if (_startWaitsForEnable) GetEngine().QueueStart(*this);
    OnEnable();
  } else {
    OnDisable();
  }
}

void Component::RunAwakeAndEnable() {
  if (_awoken || _destroyRequested) return;
  _awoken = true;
  Awake();
  RefreshEnabledState();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_node->ActiveInHierarchy() || _destroyRequested) {
    log::Warning("Routine not started: '" + _node->Name() + "' is inactive.");
    return {};
  }
  return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (auto s = handle.state().lock()) GetEngine().StopRoutine(*s);
  handle = {};
}

void Component::StopAllRoutines() {
  if (_routines.empty()) return;
  // Taken out first, because unwinding a routine's frame runs destructors that could reach this
  // list again.
  auto routines = std::move(_routines);
  _routines.clear();
  for (auto& w : routines)
    if (auto s = w.lock()) GetEngine().StopRoutine(*s);
}

}  // namespace ph
