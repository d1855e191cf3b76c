#pragma once

#include "platform/physics/collider.h"

namespace ph {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the node's local space.
  const glm::vec3& Size() const { return _size; }
  void SetSize(const glm::vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 _size{1};
};

}  // namespace ph
