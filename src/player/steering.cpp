/*
 * Reads the joystick as a vector on the ground plane and turns a rotation towards such a vector at
 * a limited angular speed. It keeps no state, so the caller stores the rotation and passes in the
 * frame's time.
 */
#include "player/steering.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/joystick_axes.h"

namespace player {

glm::vec3 JoystickDirection() {
  auto& axes = ph::Engine::Current().System<ph::JoystickAxes>();
  return {axes.GetAxis(ph::JoystickAxes::kHorizontal), 0.0f,
          axes.GetAxis(ph::JoystickAxes::kVertical)};
}

glm::quat TurnTowards(const glm::quat& current, const glm::vec3& direction, float rotateSpeed,
                      float deltaTime) {
  if (glm::length(glm::vec2(direction.x, direction.z)) <= 0.1f) return current;
  const glm::quat goal = ph::LookRotation(glm::vec3(direction.x, 0.0f, direction.z), ph::kUp);
  // A quaternion and its negative are the same rotation, so abs picks the shorter turn; the cap at
  // 1 keeps rounding from pushing acos into NaN.
  const float dot = std::min(std::abs(glm::dot(glm::normalize(current), goal)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(dot));
  // Close enough to the goal, snap to it; this also keeps a zero angle out of the division below.
  if (dot > 0.999999f || angle == 0.0f) return goal;
  // At speed 4 and a frame of 0.02 s the step is 8 degrees, so a 90-degree turn covers 8/90 of the
  // way; the cap at 1 prevents overshooting.
  const float fraction = std::min(1.0f, rotateSpeed * 100.0f * deltaTime / angle);
  return glm::normalize(glm::slerp(current, goal, fraction));
}

}  // namespace player
