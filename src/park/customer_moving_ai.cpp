/*
 * Drives a visitor through its navigation agent. MoveTo sets a fixed destination once, while
 * following makes Update renew the destination each frame from the target's current position.
 * Update also turns the agent's velocity into the animator's walk value.
 */
#include "park/customer_moving_ai.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/node.h"
#include "platform/physics/nav_mesh_agent.h"

namespace park {

void CustomerMovingAI::Awake() {
  _animator = GetNode().GetComponentInChildren<ph::Animator>(true);
  _agent = GetNode().GetComponent<ph::NavMeshAgent>();
}

void CustomerMovingAI::Update() {
  if (!_agent) return;
  const float speed = _agent->Speed();
  // The share of top speed, kept within 0 to 1: velocity 1.5 at speed 3 gives 0.5. Zero speed is
  // handled apart because it would divide by zero.
  const float moveState =
      speed == 0.0f ? 0.0f : std::clamp(glm::length(_agent->Velocity()) / speed, 0.0f, 1.0f);
  if (_animator) _animator->SetFloat(ph::Animator::kMoveState, moveState);
  if (_currentState == State::Following && _followTarget && _agent->Enabled())
    _agent->SetDestination(_followTarget->Position());
}

void CustomerMovingAI::EnableAI() {
  if (_agent) _agent->SetEnabled(true);
  if (_animator) _animator->SetEnabled(true);
}

void CustomerMovingAI::DisableAI() {
  if (_agent) _agent->SetEnabled(false);
  if (_animator) _animator->SetEnabled(false);
}

void CustomerMovingAI::MoveTo(const glm::vec3& pos, std::function<void()> onComplete) {
  _followTarget.Reset();
  _currentState = State::Default;
  if (!_agent || !_agent->Enabled()) return;
  _agent->SetDestination(pos);
  // Ends the previous wait, so an earlier call's onComplete cannot run once the destination has
  // changed.
  if (_arrivalWait) StopRoutine(_arrivalWait);
  if (onComplete) _arrivalWait = StartRoutine(WaitForArrival(pos, std::move(onComplete)));
}

void CustomerMovingAI::ChangeStateToFollow(ph::Ref<ph::Node> target) {
  _followTarget = target;
  _currentState = State::Following;
}

// Both parameters are taken by value because the coroutine outlives the MoveTo call whose
// references it was given.
ph::Routine CustomerMovingAI::WaitForArrival(glm::vec3 pos, std::function<void()> onComplete) {
  co_await ph::WaitUntil(
      [this, pos] { return glm::distance(GetNode().Position(), pos) < kArrivalDistance; });
  onComplete();
}

}  // namespace park
