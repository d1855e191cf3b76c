/*
 * Counter-rotates a shadow effect's distance each frame against the orientation captured in Awake.
 */
#include "ui/shadow_rotator.h"

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/ui/shadow_effect.h"

namespace ui {

glm::quat ShadowRotator::Followed() const {
  const ph::Node* node = _rotatableObject.Get();
  if (!node) node = &GetNode();
  const glm::quat q = _useLocalRotation ? node->LocalRotation() : node->Rotation();
  return q * ph::EulerToQuat(_rotationOffset);
}

void ShadowRotator::Awake() {
  _shadow = ph::Ref<ph::ui::ShadowEffect>(GetNode().GetComponent<ph::ui::ShadowEffect>());
  _startRotation = Followed();
}

void ShadowRotator::Update() {
  ph::ui::ShadowEffect* shadow = _shadow.Get();
  if (!shadow) return;
  // The turn from the present orientation back to the starting one. After a quarter turn (+90
  // degrees about z), the offset (3, -5) becomes (-5, -3), which the element's own turn carries
  // back to (3, -5).
  const glm::quat q = _startRotation * glm::inverse(Followed());
  const glm::vec3 d = q * glm::vec3(_offset.x, _offset.y, 0.0f);
  shadow->SetEffectDistance({d.x, d.y});
}

}  // namespace ui
