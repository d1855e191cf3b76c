#pragma once
// Bus: one vehicle on its trip. It drives in a straight line from where it was made to its
// stop, stands there while its visitors get off (pulsing once per visitor), drives on to the
// exit and is destroyed there. It keeps the rotation it was made with.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace ph {
class Node;
}

namespace park {

class BusStop;

class Bus : public ph::Component {
 public:
  static constexpr float kPulseScale = 1.1f;

  // The whole trip, as one sequence: to the stop (visitors get off on arrival), a stand of
  // `stopDuration`, on to the exit. Speed in world units per second.
  void StartMoving(BusStop& busStop, ph::Node& exitPoint, float speed, float stopDuration);
  // One pulse of the bus's size lasting `duration`: up to 1.1 and back.
  void ScaleUp(float duration);

  const ph::Sequence& MoveSequence() const { return _moveSequence; }

 protected:
  void OnDestroy() override;

 private:
  ph::Sequence _moveSequence;
  ph::Tween _scaleTweener;
};

}  // namespace park
