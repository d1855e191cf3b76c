/*
 * Creates particles, moves and ages them, and turns them into instances to draw. Play copies all a
 * particle needs out of the settings, so later edits to the settings leave flying particles alone;
 * Simulate then advances the particles and drops the expired ones, and AppendInstances only reads
 * them.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace ph {

float ParticleBurst::Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(_rng);
}

void ParticleBurst::Play(const glm::vec3& origin, const ParticleSettings& settings) {
  for (int i = 0; i < settings.count; ++i) {
    Particle p;
    const float a = Uniform(0, glm::two_pi<float>());
    const glm::vec3 dir(std::cos(a), 0, std::sin(a));
    const float jitter = 1.0f + Uniform(-settings.speedJitter, settings.speedJitter);
    p.position = origin + dir * Uniform(0, settings.spawnRadius);
    // One jitter factor scales both parts, so a fast particle is fast sideways and upward. With
    // the defaults it lies between 0.6 and 1.4, giving 1.56 to 3.64 upward and 0.324 to 2.52
    // sideways.
    p.velocity = dir * settings.outwardSpeed * jitter * Uniform(0.3f, 1.0f) +
                 glm::vec3(0, settings.upwardSpeed * jitter, 0);
    p.lifetime = settings.lifetime * (1.0f - Uniform(0, settings.lifetimeJitter));
    p.rotation = Uniform(0, 360);
    p.spin = Uniform(-settings.spin, settings.spin);
    p.startSize = settings.startSize;
    p.endSize = settings.endSize;
    p.gravity = settings.gravity;
    p.drag = settings.drag;
    if (!settings.colors.empty()) {
      // Both bounds are inclusive, hence size - 1; the check for an empty list keeps that from
      // wrapping round.
      const auto k = std::uniform_int_distribution<size_t>(0, settings.colors.size() - 1)(_rng);
      p.color = settings.colors[k];
    }
    _particles.push_back(p);
  }
}

void ParticleBurst::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y += p.gravity * dt;
    // Exponential decay gives the same damping however time is sliced: two steps of 0.5 multiply
    // to the same factor as one step of 1.
    p.velocity *= std::exp(-p.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::AppendInstances(std::vector<ParticleInstance>& out) const {
  for (const Particle& p : _particles) {
    const float t = std::clamp(p.Life01(), 0.0f, 1.0f);
    ParticleInstance inst;
    inst.position = p.position;
    inst.size = glm::mix(p.startSize, p.endSize, t);
    inst.color = p.color;
    // Full strength for the first half, then out, so a burst reads as a pop.
    inst.color.a *= 1.0f - glm::smoothstep(0.45f, 1.0f, t);
    inst.rotation = p.rotation;
    out.push_back(inst);
  }
}

}  // namespace ph
