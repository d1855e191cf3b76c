/*
 * Turns a node between two poses: Rotate picks its goal from _isBackwards and flips the flag as
 * the turn starts, while enabling resets pose and flag together.
 */
#include "ui/rotation_toggle_anim.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace ui {

void RotationToggleAnim::OnEnable() {
  GetNode().SetLocalEulerAngles(_defRotation);
  _isBackwards = false;
}

void RotationToggleAnim::OnDisable() {
  _tween.Kill();
}

void RotationToggleAnim::Rotate() {
  if (_tween.IsPlaying()) return;
  _tween.Kill();
  const glm::vec3& target = _isBackwards ? _defRotation : _targetRotation;
  _tween = ph::LocalRotateTo(GetNode(), target, _duration, ph::RotateMode::Shortest).SetEase(_ease);
  _isBackwards = !_isBackwards;
}

}  // namespace ui
