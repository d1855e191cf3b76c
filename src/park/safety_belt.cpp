/*
 * Turns the lap bar's node with a single tween that opening, closing and destruction all share.
 */
#include "park/safety_belt.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void SafetyBelt::Open() {
  // Without the kill, an unfinished closing swing would fight this one over the same rotation.
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateAnim);
  _rotateAnim = ph::LocalRotateTo(GetNode(), {0, 0, _openedAngle}, kSwingDuration);
  _rotateAnim.SetEase(ph::Ease::OutBack);
}

void SafetyBelt::Close() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateAnim);
  _rotateAnim = ph::LocalRotateTo(GetNode(), glm::vec3(0.0f), kSwingDuration);
  _rotateAnim.SetEase(ph::Ease::OutBounce);
}

void SafetyBelt::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateAnim);
}

}  // namespace park
