#pragma once

#include "platform/physics/collider.h"

namespace ph {

// An upright capsule along the node's y axis; height counts the rounded ends.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2;
};

}  // namespace ph
