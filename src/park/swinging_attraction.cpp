/*
 * Plays each cycle as one tween sequence of quarter swings, whose completion finishes the cycle.
 */
#include "park/swinging_attraction.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace park {

void SwingingAttraction::StartActiveCycle() {
  Attraction::StartActiveCycle();
  ph::TweenExtensions::KillIfActiveOrPlaying(_swingingSequence);
  _swingingSequence = ph::CreateSequence(GetEngine());
  ph::Node* pivot = _rotatePivot.Get();
  // Four quarters a loop: 12 s over 3 loops makes each step 1 s.
  const float step = ActiveCycleDuration() * 0.25f / static_cast<float>(_loops);
  const float angle = static_cast<float>(_swingAngle);
  for (int i = 0; pivot && i < _loops; ++i) {
    const bool first = i == 0, last = i == _loops - 1;
    auto quarter = [&](float z, ph::Ease ease) {
      _swingingSequence.Append(ph::LocalRotateTo(*pivot, {0, 0, z}, step).SetEase(ease));
    };
    // Slowing towards each peak and speeding up towards the middle makes the pivot fastest at the
    // bottom; the first and last quarters ease both ways, to start and end at rest.
    quarter(angle, first ? ph::Ease::InOutCubic : ph::Ease::OutCubic);
    quarter(0, ph::Ease::InCubic);
    quarter(-angle, ph::Ease::OutCubic);
    quarter(0, last ? ph::Ease::InOutCubic : ph::Ease::InCubic);
  }
  _swingingSequence.OnComplete([this] { FinishActiveCycle(); });
}

void SwingingAttraction::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_swingingSequence);
}

}  // namespace park
