#include "park/spinning_attraction.h"

#include "park/rotate_axis.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void SpinningAttraction::SetRotateAxis(const glm::ivec3& axis) {
  _rotateAxis = SignOfAxis(axis);
}

void SpinningAttraction::StartActiveCycle() {
  Attraction::StartActiveCycle();
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTweener);
  ph::Node* pivot = _rotatePivot.Get();
  if (!pivot) return;
  // Beyond 360: every one of the turns is made, not the shortest way to where they end.
  _rotateTweener = ph::LocalRotateTo(*pivot, TurnsAbout(_rotateAxis, _turnsCount),
                                     ActiveCycleDuration(), ph::RotateMode::Beyond360);
  _rotateTweener.From(glm::vec3(0.0f)).SetEase(_easy).OnComplete([this] { FinishActiveCycle(); });
}

void SpinningAttraction::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_rotateTweener);
}

}  // namespace park
