#pragma once
// A headless engine stepped by hand, and vector comparisons for the tween tests.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/tween/tween_manager.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
 protected:
  void Step(double seconds = 0.1, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(seconds);
  }
  ph::TweenManager& Manager() { return engine.System<ph::TweenManager>(); }

  ph::Engine engine;
};

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace tweentest
