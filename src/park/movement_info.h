#pragma once
// MovementInfo: what park code may know about the player's walking. Nobody but the movement
// components (player/) reads the joystick; the camera switches walking off while it shows
// something.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace park {

class MovementInfo : public ph::Component {
 public:
  virtual bool IsMoving() const = 0;
  // On the ground plane: x and z in [-1, 1], y 0; its length is the joystick deflection.
  virtual glm::vec3 MoveDirection() const = 0;
  virtual void DisableMovement() = 0;
  virtual void EnableMovement() = 0;
};

}  // namespace park
