/*
 * Each call looks up this thread's current engine afresh and reads or writes that engine's clock,
 * so an engine must exist first.
 */
#include "platform/core/clock.h"

#include "platform/core/engine.h"

namespace ph {

static Clock& C() {
  return Engine::Current().GetClock();
}

float Time::DeltaTime() {
  return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float Time::UnscaledDeltaTime() {
  return C().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
  return C().fixedDeltaTime;
}
double Time::Now() {
  // fixedTime moves on with each fixed step, so two steps in one frame read different times.
  return C().inFixedStep ? C().fixedTime : C().time;
}
double Time::UnscaledNow() {
  return C().unscaledTime;
}
float Time::TimeScale() {
  return C().timeScale;
}
void Time::SetTimeScale(float scale) {
  C().timeScale = scale < 0 ? 0 : scale;
}
int Time::TargetFrameRate() {
  return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
  C().targetFrameRate = fps;
}
uint64_t Time::FrameCount() {
  return C().frameCount;
}

}  // namespace ph
