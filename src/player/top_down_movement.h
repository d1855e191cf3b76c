#pragma once
// TopDownMovement: walks a character controller after the joystick and turns it to face the
// way it walks.

#include <glm/glm.hpp>

#include "park/movement_info.h"
#include "platform/core/object.h"

namespace ph {
class CharacterController;
}

namespace player {

class TopDownMovement : public park::MovementInfo {
 public:
  bool IsMoving() const override;
  glm::vec3 MoveDirection() const override { return _moveDirection; }
  // Off: no moving or turning, and the controller's collider is switched off, which freezes
  // its trigger contacts (the player does not re-enter the zone he stands in).
  void DisableMovement() override;
  void EnableMovement() override;

  bool MovementEnabled() const { return _movementEnabled; }

  float _moveSpeed = 5.0f;
  float _rotateSpeed = 4.0f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  ph::CharacterController* Controller();

  bool _movementEnabled = true;
  ph::Ref<ph::CharacterController> _characterController;
  glm::vec3 _moveDirection{0.0f};
};

}  // namespace player
