#pragma once
// MovementInfo: what park code may know about the player's walking. Nobody but the movement
// components reads the joystick; the camera switches walking off while it shows something.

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

  // Shared by both movement components.
  // (Horizontal, 0, Vertical) of the engine's joystick axes.
  static glm::vec3 JoystickDirection();
  // Turns `current` towards the joystick direction at `rotateSpeed` x 100 degrees per
  // second; a deflection of 0.1 or less keeps the current rotation.
  static glm::quat TurnTowards(const glm::quat& current, const glm::vec3& direction,
                               float rotateSpeed, float deltaTime);
};

}  // namespace park
