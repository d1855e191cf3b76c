#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

struct FixedCounter : ph::Component {
  int fixed = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    seenDelta = ph::Time::DeltaTime();
  }
};

TEST(ClockTest, FixedStepsCatchUpAndFrameTimeIsCapped) {
  ph::Engine engine;
  auto& c = engine.CreateNode("n").AddComponent<FixedCounter>();
  engine.Step(0.001);  // starts the component; less than one fixed step
  EXPECT_EQ(c.fixed, 0);
  engine.Step(0.05);  // 0.051 s in the bank: two steps
  EXPECT_EQ(c.fixed, 2);
  EXPECT_FLOAT_EQ(c.seenDelta, 0.02f);
  engine.Step(5.0);  // a long stall counts as 0.1 s
  EXPECT_FLOAT_EQ(engine.GetClock().deltaTime, 0.1f);
  EXPECT_EQ(c.fixed, 7);
  engine.GetClock().timeScale = 0;
  engine.Step(1.0 / 60);
  EXPECT_EQ(c.fixed, 7);
  EXPECT_FLOAT_EQ(engine.GetClock().deltaTime, 0);
  EXPECT_GT(engine.GetClock().unscaledTime, 5.0);
}

TEST(RandomTest, RangesAreHalfOpenForIntegersAndClosedForFloats) {
  ph::Engine engine;
  ph::Random::Seed(7);
  std::map<int, int> counts;
  for (int i = 0; i < 20000; ++i) {
    const int v = ph::Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    ++counts[v];
    const float f = ph::Random::Range(-0.7f, 0.7f);
    ASSERT_GE(f, -0.7f);
    ASSERT_LE(f, 0.7f);
    ASSERT_LE(glm::length(ph::Random::InsideUnitSphere()), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(ph::Random::Rotation()), 1.0f, 1e-5f);
  }
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(counts[k], 5000, 300);
  EXPECT_EQ(ph::Random::Range(3, 3), 3);
  EXPECT_EQ(ph::Random::Range(-5, -4), -5);
}

TEST(RandomTest, SameSeedSameSequence) {
  ph::Engine engine;
  ph::Random::Seed(42);
  const int a = ph::Random::Range(0, 1000000);
  const float b = ph::Random::Value();
  ph::Random::Seed(42);
  EXPECT_EQ(ph::Random::Range(0, 1000000), a);
  EXPECT_EQ(ph::Random::Value(), b);
}

}  // namespace

// Each engine draws from its own source: a second engine starts at the default seed, and what
// it draws or seeds leaves the first one's sequence where it was.
TEST(RandomTest, EachEngineHasItsOwnSource) {
  std::vector<int> fresh, seeded;
  {
    ph::Engine engine;
    for (int i = 0; i < 3; ++i) fresh.push_back(ph::Random::Range(0, 1000000));
    ph::Random::Seed(42);
    for (int i = 0; i < 3; ++i) seeded.push_back(ph::Random::Range(0, 1000000));
  }
  ph::Engine first;
  ph::Random::Seed(42);
  EXPECT_EQ(ph::Random::Range(0, 1000000), seeded[0]);
  {
    ph::Engine second;
    EXPECT_EQ(ph::Random::Range(0, 1000000), fresh[0]);
    ph::Random::Seed(7);
  }
  EXPECT_EQ(ph::Random::Range(0, 1000000), seeded[1]);
  EXPECT_EQ(ph::Random::Range(0, 1000000), seeded[2]);
}
