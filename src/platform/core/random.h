#pragma once
// The game's random source: one seedable generator for everything the running engine does, so
// a seed replays a run. Each engine has its own, seeded 12345 until told otherwise; the
// functions use the current engine's.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ph {

struct Random {
  static void Seed(uint32_t seed);
  // Integer in [min, max); min when the range is empty.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static glm::quat Rotation();
};

}  // namespace ph
