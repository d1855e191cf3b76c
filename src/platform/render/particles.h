#pragma once
// Bursts of small camera-facing quads (confetti, coins, sparkles) that fly out, rise and fade.
// The simulation is plain CPU work, so it runs the same in headless runs and in tests.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

namespace ph {

struct ParticleSettings {
  int count = 16;
  float lifetime = 0.9f;        // seconds
  float lifetimeJitter = 0.3f;  // fraction of lifetime taken off at random
  float spawnRadius = 0.15f;
  float outwardSpeed = 1.8f;  // sideways, in a random direction
  float upwardSpeed = 2.6f;
  float speedJitter = 0.4f;  // fraction
  // Negative pulls down; a small value lets the burst rise and slow.
  float gravity = -2.5f;
  float drag = 1.2f;  // per second, on the velocity
  float startSize = 0.22f;
  float endSize = 0.06f;
  float spin = 360.0f;  // degrees per second, either way
  // Each particle takes one of these at random; alpha fades to zero over its life.
  std::vector<glm::vec4> colors{{1.0f, 0.84f, 0.25f, 1.0f},
                                {1.0f, 0.45f, 0.55f, 1.0f},
                                {0.45f, 0.85f, 1.0f, 1.0f},
                                {0.55f, 0.95f, 0.5f, 1.0f}};
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};
  float age = 0;
  float lifetime = 1;
  float rotation = 0;  // degrees
  float spin = 0;
  float startSize = 0;
  float endSize = 0;
  float gravity = 0;
  float drag = 0;

  float Life01() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// What the renderer draws for one particle.
struct ParticleInstance {
  glm::vec3 position{0.0f};
  float size = 0;
  glm::vec4 color{1.0f};
  float rotation = 0;  // degrees about the view axis
};

class ParticleBurst {
 public:
  explicit ParticleBurst(uint32_t seed = 1) : _rng(seed) {}

  // Adds a burst at `origin`; particles of earlier bursts keep flying as they were.
  void Play(const glm::vec3& origin, const ParticleSettings& settings);
  void Simulate(float deltaSeconds);
  void Clear() { _particles.clear(); }
  bool IsAlive() const { return !_particles.empty(); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Current look of each particle, appended to `out`.
  void AppendInstances(std::vector<ParticleInstance>& out) const;

 private:
  float Uniform(float lo, float hi);

  std::minstd_rand _rng;
  std::vector<Particle> _particles;
};

}  // namespace ph
