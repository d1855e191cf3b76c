/*
 * Draws every random value from one Mersenne Twister held by the current engine, so any call
 * advances the sequence that later calls see. Replaying a run therefore needs the same seed and
 * the same order of calls.
 */
#include "platform/core/random.h"

#include <cmath>
#include <random>

#include "platform/core/engine.h"

namespace ph {

namespace {
struct RandomSource : EngineSystem {
  explicit RandomSource(Engine&) {}
  std::mt19937 generator{12345u};
};

std::mt19937& Generator() {
  return Engine::Current().System<RandomSource>().generator;
}
// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit() {
  return static_cast<float>(Generator()() >> 8) / static_cast<float>(0xFFFFFF);
}
}  // namespace

void Random::Seed(uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because max - min can overflow int: from -2147483648 to 2147483647 the span is
  // 4294967295.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  // For span 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up are
  // redrawn.
  uint64_t r;
  do {
    r = Generator()();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
  return min + (max - min) * Unit();
}

float Random::Value() {
  return Unit();
}

glm::vec3 Random::InsideUnitSphere() {
  // Points of the enclosing cube that fall outside the sphere are redrawn; about 52% are kept.
  while (true) {
    glm::vec3 p(Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::quat Random::Rotation() {
  // Uniform over all rotations (Shoemake).
  const float u1 = Unit(), u2 = Unit() * glm::two_pi<float>(), u3 = Unit() * glm::two_pi<float>();
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(
      glm::quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace ph
