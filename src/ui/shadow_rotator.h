#pragma once
// ShadowRotator: keeps the drop shadow of a turning UI element falling the same way on screen.
// It follows an element's orientation (its own node unless told, world or local) and every
// frame turns the shadow's distance back by how far the element has turned since creation.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}
namespace ph::ui {
class ShadowEffect;
}

namespace ui {

class ShadowRotator : public ph::Component {
 public:
  void SetOffset(const glm::vec2& offset) { _offset = offset; }
  void SetUseLocalRotation(bool on) { _useLocalRotation = on; }
  void SetRotatableObject(ph::Node* node) { _rotatableObject = ph::Ref<ph::Node>(node); }
  void SetRotationOffset(const glm::vec3& degrees) { _rotationOffset = degrees; }

 protected:
  void Awake() override;

 private:
  void Update() override;
  glm::quat Followed() const;

  ph::Ref<ph::ui::ShadowEffect> _shadow;
  glm::vec2 _offset{3.0f, -5.0f};
  bool _useLocalRotation = false;
  ph::Ref<ph::Node> _rotatableObject;
  glm::vec3 _rotationOffset{0.0f};
  glm::quat _startRotation{1, 0, 0, 0};
};

}  // namespace ui
