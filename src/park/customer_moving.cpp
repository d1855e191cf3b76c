/*
 * Moves a visitor in one of two ways: by a tween along a path or to a point, or by gliding after a
 * target node in Update. Both GoTo calls leave follow mode and kill the running move tween first,
 * and FollowTarget kills it too, so that only one of them writes the position. The walk animation
 * is set along with a tween and cleared at its end; in follow mode the caller sets it.
 */
#include "park/customer_moving.h"

#include <algorithm>

#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/anim/animator.h"
#include "platform/core/clock.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void CustomerMoving::Awake() {
  _animator = GetNode().GetComponentInChildren<ph::Animator>(true);
}

void CustomerMoving::StandUp() {
  auto* ragdoll = GetNode().GetComponent<RagdollController>();
  // One active part is enough to count as limp.
  const bool limp = ragdoll && std::any_of(ragdoll->AllParts().begin(), ragdoll->AllParts().end(),
                                           [](const auto& part) { return part && part->Active(); });
  if (limp) ragdoll->DisableAll();
  // Runs for a visitor that is not limp too: LieStill switches the animator off without making any
  // part active.
  Enable();
}

ph::Tween CustomerMoving::GoTo(const std::vector<glm::vec3>& path) {
  StandUp();
  _currentState = State::Default;
  _target.Reset();

  float length = 0.0f;
  glm::vec3 from = GetNode().Position();
  for (const glm::vec3& p : path) {
    // Each leg is measured from the end of the one before, the first from where the visitor
    // stands.
    length += glm::distance(from, p);
    from = p;
  }

  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
  // An empty route is a walk of no length: it completes at once where the visitor stands.
  const std::vector<glm::vec3> route = path.empty() ? std::vector<glm::vec3>{from} : path;
  ph::PathOptions options;
  options.type = ph::PathType::Linear;
  options.mode = ph::PathMode::Full3D;
  options.resolution = 10;
  options.orientAlongPath = true;
  options.lookAhead = 0.01f;
  // Legs of 3 and 4 units at speed 2 take 3.5 s. A speed of zero or less gives duration 0 instead
  // of a division by zero.
  const float duration = _speed > 0.0f ? length / _speed : 0.0f;
  ph::Tween tween = ph::PathTo(GetNode(), route, duration, options);
  tween.SetEase(ph::Ease::Linear);
  tween.OnComplete([this] { SetAnimatorMoveState(0.0f); });
  _moveTween = tween;

  SetAnimatorMoveState(kPathMoveState);
  return tween;
}

ph::Tween CustomerMoving::GoTo(const glm::vec3& pos) {
  StandUp();
  _currentState = State::Default;
  _target.Reset();
  const glm::vec3 start = GetNode().Position();

  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTween, false);
  // Looks at the goal at the visitor's own height, so it turns without tilting up or down.
  _rotateTween = ph::LookAt(GetNode(), glm::vec3(pos.x, start.y, pos.z), kLookAtDuration,
                            ph::AxisConstraint::None);

  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
  const float duration = _speed > 0.0f ? glm::distance(start, pos) / _speed : 0.0f;
  ph::Tween tween = ph::MoveTo(GetNode(), pos, duration);
  tween.SetEase(ph::Ease::Linear);
  tween.OnComplete([this] { SetAnimatorMoveState(0.0f); });
  _moveTween = tween;

  SetAnimatorMoveState(kPointMoveState);
  return tween;
}

void CustomerMoving::FollowTarget(ph::Ref<ph::Node> target) {
  _currentState = State::Follow;
  _target = target;
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
}

void CustomerMoving::Disable() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
  // Limp is not walking, whatever walk it was taken from (a crowd's follow sets no end).
  SetAnimatorMoveState(0.0f);
  if (_animator) _animator->SetEnabled(false);
}

void CustomerMoving::LieStill() {
  Disable();
  // The rest pose comes after the animator is off, so that no animation is played over it.
  if (_animator) _animator->ApplyRestPose();
}

void CustomerMoving::Enable() {
  if (_animator) _animator->SetEnabled(true);
}

void CustomerMoving::SetAnimatorMoveState(float value) {
  if (_animator) _animator->SetFloat(ph::Animator::kMoveState, value);
}

void CustomerMoving::Update() {
  // A target that has been destroyed leaves the visitor standing where it is.
  if (_currentState != State::Follow || !_target) return;
  ph::Node& node = GetNode();
  const float dt = ph::Time::DeltaTime();
  // With _followSmooth at 5, a 0.1 s frame closes half the gap. The clamp keeps a long frame from
  // carrying the visitor past its target.
  const float t = std::clamp(_followSmooth * dt, 0.0f, 1.0f);
  const glm::vec3 current = node.Position();
  node.SetPosition(current + (_target->Position() - current) * t);
  // A normalised linear blend: the steps are small, and it eases in like the position does.
  node.SetRotation(ph::Nlerp(node.Rotation(), _target->Rotation(), t));
}

}  // namespace park
