#pragma once
// The engine's clocks, advanced once per frame by Engine::Step.

#include <cstdint>

namespace ph {

struct Clock {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // seconds since start, unaffected by timeScale
  double fixedTime = 0;
  float deltaTime = 0;  // scaled frame time, capped at maximumDeltaTime
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 0.1f;
  int targetFrameRate = -1;  // -1: as fast as the display allows
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

// Static view of the current engine's clock, for game code.
struct Time {
  // Inside FixedUpdate and physics steps this is the fixed step, as movement code expects.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double Now();
  static double UnscaledNow();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static uint64_t FrameCount();
};

}  // namespace ph
