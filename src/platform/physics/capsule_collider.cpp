/*
 * Builds an upright Bullet capsule from a radius and height clamped at zero.
 */
#include "platform/physics/capsule_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace ph {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::max(0.0f, radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::max(0.0f, height);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
  const float r = _radius * std::max(scale.x, scale.z);
  const float h = _height * scale.y;
  // Bullet's height leaves out the round ends: radius 0.5 and height 2 pass 1, and anything
  // shorter than 2r becomes a sphere.
  return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
}

}  // namespace ph
