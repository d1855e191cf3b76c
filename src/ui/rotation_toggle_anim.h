#pragma once
// RotationToggleAnim: turns its node between a rest pose and a turned pose, one press at a
// time (the gear of the settings bar). A press while it turns is ignored; each enable puts
// it back in the rest pose.

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace ui {

class RotationToggleAnim : public ph::Component {
 public:
  void Rotate();

  void SetDuration(float seconds) { _duration = seconds; }
  void SetEase(ph::Ease ease) { _ease = ease; }
  // Local Euler angles in degrees.
  void SetDefRotation(const glm::vec3& degrees) { _defRotation = degrees; }
  void SetTargetRotation(const glm::vec3& degrees) { _targetRotation = degrees; }
  bool IsBackwards() const { return _isBackwards; }
  const ph::Tween& GetTween() const { return _tween; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _duration = 0.3f;
  ph::Ease _ease = ph::Ease::InQuad;
  glm::vec3 _defRotation{0.0f};
  glm::vec3 _targetRotation{0.0f};
  bool _isBackwards = false;
  ph::Tween _tween;
};

}  // namespace ui
