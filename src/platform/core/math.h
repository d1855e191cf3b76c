#pragma once
// Rotation helpers for the engine's convention: left-handed, y up, Euler angles in degrees,
// applied z first, then x, then y (so yaw is outermost, as a figure turns on the ground).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ph {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// A rotation whose forward (+z) looks along `forward`, keeping `up` as near as it can.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Normalised linear interpolation, the cheap blend used for following.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kRight{1, 0, 0};

}  // namespace ph
