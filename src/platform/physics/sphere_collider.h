#pragma once

#include "platform/physics/collider.h"

namespace ph {

// A sphere; as a trigger its radius is the reach of a zone (the zoom zone reads it).
class SphereCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  // Radius in world units: scaled by the largest axis of the node's scale.
  float WorldRadius() const;

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace ph
