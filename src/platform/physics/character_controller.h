#pragma once
// CharacterController: an upright capsule that game code moves with Move(). It stops at and
// slides along static colliders and kinematic bodies, never passes through them, stays on the
// ground (y = 0, the park is flat) and pushes dynamic bodies out of the way without being
// pushed. Like every collider it can be switched off: then Move() goes through everything and
// its trigger pairs are frozen.

#include <cstdint>

#include "platform/physics/collider.h"

namespace ph {

namespace CollisionFlags {
enum : uint32_t { None = 0, Sides = 1, Below = 4 };
}

class CharacterController : public Collider {
 public:
  // Its node stands at the capsule's feet.
  CharacterController();
  // Out of line, so that users need no Bullet headers.
  ~CharacterController() override;

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  // Keeps the feet at the node: the centre moves to half the height.
  void SetHeight(float height);
  // How far it keeps from walls, so that the next sweep starts clear of them.
  float SkinWidth() const { return _skinWidth; }
  void SetSkinWidth(float skin) { _skinWidth = skin; }

  // Moves by `displacement` (world units) at once; returns what it touched (CollisionFlags).
  uint32_t Move(const glm::vec3& displacement);
  bool IsGrounded() const { return _grounded; }
  // What the last Move achieved, per second of frame time.
  const glm::vec3& Velocity() const { return _velocity; }

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
  bool IsSelfMoving() const override { return true; }

 private:
  glm::vec3 Slide(glm::vec3 from, glm::vec3 motion, uint32_t& flags);
  glm::vec3 Depenetrate(glm::vec3 center);

  float _radius = 0.5f;
  float _height = 2;
  float _skinWidth = 0.02f;
  bool _grounded = false;
  glm::vec3 _velocity{0};
};

}  // namespace ph
