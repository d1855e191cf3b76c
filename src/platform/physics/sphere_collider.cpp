/*
 * Sizes a sphere by the largest axis of the scale, since Bullet's sphere cannot stretch: radius
 * 0.5 at scale (1, 3, 2) gives 1.5.
 */
#include "platform/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/node.h"

namespace ph {

void SphereCollider::SetRadius(float radius) {
  _radius = std::max(0.0f, radius);
  ShapeChanged();
}

float SphereCollider::WorldRadius() const {
  // Mirrored nodes have negative scales; only their size counts here.
  const glm::vec3 s = glm::abs(GetNode().LossyScale());
  return _radius * std::max({s.x, s.y, s.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
  return std::make_unique<btSphereShape>(_radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace ph
