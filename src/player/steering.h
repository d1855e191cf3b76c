#pragma once
// Steering shared by both movement components: the joystick's direction and the turn towards it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace player {

// (Horizontal, 0, Vertical) of the engine's joystick axes.
glm::vec3 JoystickDirection();
// Turns `current` towards `direction` at `rotateSpeed` x 100 degrees per second; a deflection
// of 0.1 or less keeps the current rotation.
glm::quat TurnTowards(const glm::quat& current, const glm::vec3& direction, float rotateSpeed,
                      float deltaTime);

}  // namespace player
