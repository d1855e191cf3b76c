#include "app/run_limit.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60;

// Steps a real engine as the headless loop does: check, then step.
uint64_t FramesRun(const RunLimit& limit, double dt = kFrame) {
  ph::Engine engine;
  while (!limit.Reached(engine.GetClock())) engine.Step(dt);
  return engine.GetClock().frameCount;
}

TEST(RunLimit, SimulatedSecondsOfAFixedFrameTimeRunExactlyTheirFrames) {
  struct Case {
    double seconds;
    uint64_t frames;
  };
  // Eight hours: the summed clock falls short of 28800 s after 1,728,000 frames.
  for (const Case c : {Case{28800, 1728000}, Case{0.1, 6}, Case{1.0 / 120, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FramesRun(RunLimit(std::nullopt, c.seconds, kFrame)), c.frames);
  }
}

TEST(RunLimit, TheSmallerOfFramesAndSecondsEndsTheRun) {
  EXPECT_EQ(FramesRun(RunLimit(10, 60.0, kFrame)), 10u);
  EXPECT_EQ(FramesRun(RunLimit(1000, 1.0, kFrame)), 60u);
  EXPECT_FALSE(RunLimit(std::nullopt, std::nullopt, kFrame).IsSet());
}

TEST(RunLimit, AWallClockRunEndsOnTheSimulatedTime) {
  // Steps of varying length: the time, not a frame count, decides.
  EXPECT_EQ(FramesRun(RunLimit(std::nullopt, 1.0, std::nullopt), 0.05), 20u);
  EXPECT_EQ(FramesRun(RunLimit(std::nullopt, 1.0, std::nullopt), 0.07), 15u);
}

}  // namespace
}  // namespace app
