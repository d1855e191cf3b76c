#pragma once
// A turning axis authored as three integers, each reduced to -1, 0 or 1.

#include <glm/glm.hpp>

namespace park {

inline glm::ivec3 SignOfAxis(const glm::ivec3& axis) {
  return glm::ivec3(glm::sign(axis.x), glm::sign(axis.y), glm::sign(axis.z));
}

// The local Euler angles of `turns` full turns about `axis`.
inline glm::vec3 TurnsAbout(const glm::ivec3& axis, int turns) {
  return glm::vec3(SignOfAxis(axis)) * (static_cast<float>(turns) * 360.0f);
}

}  // namespace park
