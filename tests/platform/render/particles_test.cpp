/*
 * Plays bursts, steps them by hand in sixtieths of a second and reads the result back as particles
 * or as draw instances. No engine or window takes part, so the only clock is the sum of the steps
 * given to Simulate. Play spawns its particles at once; Simulate then moves them and drops those
 * whose time is up.
 */
#include "platform/render/particles.h"

#include <gtest/gtest.h>

namespace ph {
namespace {

// Needs at least one live particle: an empty burst gives 0 / 0, a NaN that fails every comparison.
float MeanHeight(const ParticleBurst& b) {
  float y = 0;
  for (const Particle& p : b.Particles()) y += p.position.y;
  return y / static_cast<float>(b.Particles().size());
}

TEST(ParticleBurst, RisesFadesShrinksAndIsGoneAfterItsLifetime) {
  ParticleSettings s;
  s.count = 24;
  s.lifetime = 1.0f;
  ParticleBurst burst(7);
  burst.Play({2, 1, 3}, s);
  ASSERT_EQ(burst.Particles().size(), 24u);
  for (const Particle& p : burst.Particles())
    EXPECT_LE(glm::distance(p.position, glm::vec3(2, 1, 3)), s.spawnRadius + 1e-5f);

  std::vector<ParticleInstance> start;
  burst.AppendInstances(start);
  float lastHeight = MeanHeight(burst);
  for (int frame = 0; frame < 15; ++frame) {  // a quarter of a second: still climbing
    burst.Simulate(1.0f / 60);
    EXPECT_GT(MeanHeight(burst), lastHeight);
    lastHeight = MeanHeight(burst);
  }
  // With the 15 frames above this makes 40, about 0.67 s of the 1 s lifetime: late enough to have
  // faded, with particles still left.
  for (int frame = 0; frame < 25; ++frame) burst.Simulate(1.0f / 60);
  std::vector<ParticleInstance> later;
  burst.AppendInstances(later);
  ASSERT_FALSE(later.empty());
  // Particles are never reordered, so instance i is the same particle while all live.
  if (later.size() == start.size()) {
    for (size_t i = 0; i < later.size(); ++i) {
      EXPECT_LT(later[i].size, start[i].size);
      EXPECT_LT(later[i].color.a, start[i].color.a);
    }
  }
  for (int frame = 0; frame < 60 && burst.IsAlive(); ++frame) burst.Simulate(1.0f / 60);
  EXPECT_FALSE(burst.IsAlive());
}

TEST(ParticleBurst, ColoursComeFromTheSettingsAndSeedsRepeat) {
  ParticleSettings s;
  s.count = 40;
  s.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  ParticleBurst a(3), b(3);
  a.Play({0, 0, 0}, s);
  b.Play({0, 0, 0}, s);
  int red = 0, blue = 0;
  for (size_t i = 0; i < a.Particles().size(); ++i) {
    const glm::vec4 c = a.Particles()[i].color;
    // The match is exact, so a blend of the two colours would count as neither and the sum would
    // miss 40.
    red += c == glm::vec4(1, 0, 0, 1);
    blue += c == glm::vec4(0, 0, 1, 1);
    EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
  }
  EXPECT_EQ(red + blue, 40);
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
}

TEST(ParticleBurst, SecondBurstAddsToTheFirstWithItsOwnSettings) {
  ParticleSettings small;
  small.count = 5;
  small.lifetime = 0.2f;
  small.lifetimeJitter = 0;
  // Copied after the jitter is zeroed, so both bursts have exact lifetimes: at 0.5 s the five of
  // 0.2 s are gone and the three of 2 s remain.
  ParticleSettings big = small;
  big.count = 3;
  big.lifetime = 2.0f;
  ParticleBurst burst;
  burst.Play({0, 0, 0}, small);
  burst.Play({0, 0, 0}, big);
  EXPECT_EQ(burst.Particles().size(), 8u);
  for (int i = 0; i < 30; ++i) burst.Simulate(1.0f / 60);  // half a second
  EXPECT_EQ(burst.Particles().size(), 3u);
}

}  // namespace
}  // namespace ph
