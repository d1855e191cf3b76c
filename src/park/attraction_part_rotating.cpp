/*
 * Spins one part of a ride with a tween timed to the ride's cycle, and kills that tween when the
 * part is destroyed.
 */
#include "park/attraction_part_rotating.h"

#include "park/attraction.h"
#include "park/rotate_axis.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void AttractionPartRotating::SetRotateAxis(const glm::ivec3& axis) {
  _rotateAxis = SignOfAxis(axis);
}

void AttractionPartRotating::StartRotating() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTweener);
  // Read at each start, so a level bought between rides changes the next spin; without a ride it
  // is 5 s.
  const float duration = _attraction ? _attraction->ActiveCycleDuration() : 5.0f;
  _rotateTweener = ph::LocalRotateTo(GetNode(), TurnsAbout(_rotateAxis, _turnsCount), duration,
                                     ph::RotateMode::Beyond360);
  _rotateTweener.From(glm::vec3(0.0f)).SetEase(ph::Ease::InOutSine);
}

void AttractionPartRotating::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTweener);
}

}  // namespace park
