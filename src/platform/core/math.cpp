#include "platform/core/math.h"

#include <cmath>

namespace ph {

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  // A turn of zero about an axis is the identity exactly: skipping it saves the sine and
  // cosine (a figure's joints mostly turn about one axis) and changes no bit of the result.
  glm::quat q(1, 0, 0, 0);
  bool any = false;
  const auto turn = [&](float angle, const glm::vec3& axis) {
    if (angle == 0.0f) return;
    const glm::quat t = glm::angleAxis(angle, axis);
    q = any ? q * t : t;
    any = true;
  };
  turn(r.y, glm::vec3(0, 1, 0));
  turn(r.x, glm::vec3(1, 0, 0));
  turn(r.z, glm::vec3(0, 0, 1));
  return q;
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // For R = Ry * Rx * Rz: m[1][2] = -sin x, y = atan2(m02, m22), z = atan2(m10, m11)
  // (row, column). glm matrices are column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any right that is perpendicular.
    r = glm::cross(glm::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1 - t) + bb * t);
}

}  // namespace ph
