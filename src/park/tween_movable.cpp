/*
 * Starts tweens on the component's node and keeps the latest handle of each channel, so that a new
 * request first ends whatever its channel was doing. World moves, local moves and both jumps share
 * the move channel, while a turn or a scaling can run alongside them. The kill has to come before
 * the new handle is stored: overwriting it first would leave the old tween running with nothing
 * here to stop it.
 */
#include "park/tween_movable.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

namespace {
// Unlike KillIfActiveOrPlaying this also ends a paused tween: the channel gets a new owner.
void KillChannel(ph::Tween& tween) {
  if (tween.IsActive()) tween.Kill(false);
}
}  // namespace

// The duration does not depend on distance: a move of 10 units takes the same 0.4 as a move of 1,
// so it runs ten times as fast.
TweenMovable::TweenMovable() : _defaultAnimDuration(0.4f) {}

TweenMovable::~TweenMovable() = default;

ph::Tween TweenMovable::MoveTo(const glm::vec3& pos) {
  KillChannel(_moveTween);
  _moveTween = ph::MoveTo(GetNode(), pos, _defaultAnimDuration);
  return _moveTween;
}

ph::Tween TweenMovable::LocalMoveTo(const glm::vec3& pos) {
  KillChannel(_moveTween);
  _moveTween = ph::LocalMoveTo(GetNode(), pos, _defaultAnimDuration);
  return _moveTween;
}

ph::Tween TweenMovable::JumpTo(const glm::vec3& pos) {
  KillChannel(_moveTween);
  _moveTween = ph::JumpTo(GetNode(), pos, kJumpPower, 1, _defaultAnimDuration);
  return _moveTween;
}

ph::Tween TweenMovable::LocalJumpTo(const glm::vec3& pos) {
  KillChannel(_moveTween);
  _moveTween = ph::LocalJumpTo(GetNode(), pos, kJumpPower, 1, _defaultAnimDuration);
  return _moveTween;
}

ph::Tween TweenMovable::RotateTo(const glm::vec3& angles) {
  KillChannel(_rotateTween);
  // From 350 to 10 degrees, Shortest turns 20 degrees forward, not 340 back.
  _rotateTween = ph::RotateTo(GetNode(), angles, _defaultAnimDuration, ph::RotateMode::Shortest);
  return _rotateTween;
}

ph::Tween TweenMovable::LocaleRotateTo(const glm::vec3& angles) {
  KillChannel(_rotateTween);
  _rotateTween =
      ph::LocalRotateTo(GetNode(), angles, _defaultAnimDuration, ph::RotateMode::Shortest);
  return _rotateTween;
}

ph::Tween TweenMovable::ScaleTo(const glm::vec3& scale) {
  KillChannel(_scaleTween);
  _scaleTween = ph::ScaleTo(GetNode(), scale, _defaultAnimDuration);
  return _scaleTween;
}

void TweenMovable::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTween, false);
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTween, false);
}

}  // namespace park
