#pragma once
// SafetyBelt: a seat's lap bar. It swings open (overshooting a little) or drops shut (with a
// bounce) about its local z in 0.8 s; a new swing starts from wherever the last one stands.

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace park {

class SafetyBelt : public ph::Component {
 public:
  static constexpr float kSwingDuration = 0.8f;

  void Open();
  void Close();

  void SetOpenedAngle(float degrees) { _openedAngle = degrees; }
  float OpenedAngle() const { return _openedAngle; }
  const ph::Tween& RotateAnim() const { return _rotateAnim; }

 protected:
  void OnDestroy() override;

 private:
  float _openedAngle = 90.0f;
  ph::Tween _rotateAnim;
};

}  // namespace park
