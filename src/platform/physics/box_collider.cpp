/*
 * Gives Bullet a box by its half extents: edge 2 at scale 3 becomes 3; negative sizes turn
 * positive first.
 */
#include "platform/physics/box_collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bt_convert.h"

namespace ph {

void BoxCollider::SetSize(const glm::vec3& size) {
  _size = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
  return std::make_unique<btBoxShape>(detail::ToBt(_size * scale * 0.5f));
}

}  // namespace ph
