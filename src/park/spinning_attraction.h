#pragma once
// SpinningAttraction: a ride whose pivot (the arms with their cars) makes whole turns about
// one local axis over a cycle.

#include <glm/glm.hpp>

#include "park/attraction.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace park {

class SpinningAttraction : public Attraction {
 public:
  void SetTurnsCount(int turns) { _turnsCount = turns; }
  void SetRotateAxis(const glm::ivec3& axis);
  void SetEase(ph::Ease ease) { _easy = ease; }
  void SetRotatePivot(ph::Ref<ph::Node> pivot) { _rotatePivot = pivot; }
  const ph::Tween& RotateTweener() const { return _rotateTweener; }

 protected:
  void StartActiveCycle() override;
  void OnDestroy() override;

 private:
  int32_t _turnsCount = 5;
  glm::ivec3 _rotateAxis{1, 0, 0};
  ph::Ease _easy = ph::Ease::Linear;
  ph::Ref<ph::Node> _rotatePivot;
  ph::Tween _rotateTweener;
};

}  // namespace park
