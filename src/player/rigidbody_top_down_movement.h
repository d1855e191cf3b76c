#pragma once
// RigidbodyTopDownMovement: drives a physics body's velocity after the joystick in the
// physics step and turns the node every frame.

#include <glm/glm.hpp>

#include "park/movement_info.h"
#include "platform/core/object.h"

namespace ph {
class Rigidbody;
}

namespace player {

class RigidbodyTopDownMovement : public park::MovementInfo {
 public:
  // The body's speed is above 0.01.
  bool IsMoving() const override;
  // The joystick, read anew each time, also while movement is off.
  glm::vec3 MoveDirection() const override;
  // Off: the body turns kinematic.
  void DisableMovement() override;
  void EnableMovement() override;

  bool MovementEnabled() const { return _movementEnabled; }

  float _moveSpeed = 2.0f;
  float _rotateSpeed = 10.0f;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  ph::Rigidbody* Body() const;

  mutable ph::Ref<ph::Rigidbody> rb;
  bool _movementEnabled = true;
};

}  // namespace player
