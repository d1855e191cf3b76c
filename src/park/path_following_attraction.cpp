/*
 * Drives all trolleys of a ride from one tween, which runs from 0 to 1 once per lap and ends the
 * active cycle after the last lap.
 */
#include "park/path_following_attraction.h"

#include "park/path_trolley.h"
#include "platform/tween/tweens.h"

namespace park {

void PathFollowingAttraction::Start() {
  Attraction::Start();
  // The trolleys wait at their start places, not wherever the scene put them.
  UpdateTrolleysTransform(0.0f);
}

void PathFollowingAttraction::UpdateTrolleysTransform(float value) {
  for (auto& trolley : _pathTrolleys)
    if (PathTrolley* t = trolley.Get()) t->UpdatePositionAtTime(value);
}

void PathFollowingAttraction::StartActiveCycle() {
  Attraction::StartActiveCycle();
  // A tween left from an earlier cycle would move the same trolleys and could finish this cycle
  // early.
  ph::TweenExtensions::KillIfActiveOrPlaying(_movingTween);
  // The laps share the cycle's duration: 12 seconds with 3 loops makes laps of 4. SetLoops keeps
  // the divisor at 1 or more.
  _movingTween = ph::ValueTo(
      0.0f, 1.0f, ActiveCycleDuration() / static_cast<float>(_loops),
      [this](float value) { UpdateTrolleysTransform(value); }, ph::Ref<ph::Object>(*this));
  _movingTween.SetLoops(_loops, ph::LoopType::Restart).SetEase(_easy).OnComplete([this] {
    FinishActiveCycle();
  });
}

void PathFollowingAttraction::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_movingTween);
}

}  // namespace park
