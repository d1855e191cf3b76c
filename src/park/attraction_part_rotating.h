#pragma once
// AttractionPartRotating: an extra part of a ride (a crown, a wheel, a flag) that makes whole
// turns over the ride's cycle, starting and stopping gently. The scene starts it with the
// ride's OnActive.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace park {

class Attraction;

class AttractionPartRotating : public ph::Component {
 public:
  void StartRotating();

  void SetAttraction(ph::Ref<Attraction> attraction) { _attraction = attraction; }
  void SetTurnsCount(int turns) { _turnsCount = turns; }
  void SetRotateAxis(const glm::ivec3& axis);
  const ph::Tween& RotateTweener() const { return _rotateTweener; }

 protected:
  void OnDestroy() override;

 private:
  ph::Ref<Attraction> _attraction;
  int32_t _turnsCount = 5;
  glm::ivec3 _rotateAxis{1, 0, 0};
  ph::Tween _rotateTweener;
};

}  // namespace park
