#pragma once
// SwingingAttraction: a boat on a frame. Its pivot swings about its local z to +angle, back,
// to -angle and back, a number of times a cycle, slowing at each end and starting and
// stopping gently in the middle.

#include "park/attraction.h"
#include "platform/tween/sequence.h"

namespace park {

class SwingingAttraction : public Attraction {
 public:
  // At least one swing, at least 10 degrees.
  void SetLoops(int loops) { _loops = std::max(1, loops); }
  void SetSwingAngle(int degrees) { _swingAngle = std::max(10, degrees); }
  void SetRotatePivot(ph::Ref<ph::Node> pivot) { _rotatePivot = pivot; }
  const ph::Sequence& SwingingSequence() const { return _swingingSequence; }

 protected:
  void StartActiveCycle() override;
  void OnDestroy() override;

 private:
  int32_t _loops = 3;
  int32_t _swingAngle = 90;
  ph::Ref<ph::Node> _rotatePivot;
  ph::Sequence _swingingSequence;
};

}  // namespace park
