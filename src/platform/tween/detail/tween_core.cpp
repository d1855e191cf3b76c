/*
 * Moves a tween along its timeline and runs its callbacks in order. GotoElapsed sets the place,
 * EnterPlay handles the delay and first start, Locate turns play time into a cycle and position,
 * Render writes the value and FinishStep reports it. The generation number and active tie these
 * steps together: a step taken over inside a callback stops there.
 */
#include "platform/tween/detail/tween_core.h"

#include <cmath>

namespace ph::detail {

void TweenCore::Rewind() {
  elapsed = 0;
  completed = false;
  ending = false;
  if (!killed) active = true;
}

void TweenCore::Complete() {
  if (!active || ending) return;
  if (TargetGone()) {
    Kill(true);
    return;
  }
  // An endless tween gets a finite end first: 5 s into 2 s cycles, cycle is 2, so loops becomes 3
  // and the end lies 6 s past the delay.
  if (loops < 0) loops = Locate(PlayTime()).cycle + 1;
  GotoElapsed(FullLength());
}

void TweenCore::Kill(bool silent) {
  if (!active) return;
  active = false;
  killed = true;
  ++generation;
  KillChildren(silent);
  if (!silent && onKill) onKill();
}

void TweenCore::ReleaseCallbacks() {
  onStart = nullptr;
  onUpdate = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
}

TweenCore::Cursor TweenCore::Locate(double playTime) const {
  Cursor c;
  if (duration <= 0) {
    // Zero duration: set now and complete, whatever the loops say.
    c.complete = true;
    return c;
  }
  const double total = PlayLength();
  if (playTime + kTimeEpsilon >= total) {
    c.complete = true;
    // The last cycle, not one past it, so two Yoyo loops end on cycle 1 and render the start
    // value.
    c.cycle = loops - 1;
    c.pos = duration;
    return c;
  }
  c.cycle = static_cast<int>(std::floor((playTime + kTimeEpsilon) / duration));
  // kTimeEpsilon can round up into the next cycle: 1.9999995 s with 1 s cycles gives cycle 2 and a
  // tiny negative position, held at 0.
  c.pos = std::max(0.0, playTime - static_cast<double>(c.cycle) * duration);
  return c;
}

int TweenCore::CompletedLoops() const {
  if (completed) return loops < 0 ? 0 : loops;
  if (duration <= 0 || !started) return 0;
  return Locate(PlayTime()).cycle;
}

bool TweenCore::EnterPlay(uint64_t gen) {
  if (elapsed + kTimeEpsilon < delay) return false;
  if (started) return true;
  // Set before Setup and onStart, so a Complete called from onStart goes on to render instead of
  // starting twice.
  started = true;
  Setup();
  if (onStart) {
    onStart();
    if (gen != generation || !active) return false;
  }
  return true;
}

void TweenCore::FinishStep(uint64_t gen, bool complete) {
  ending = complete;
  if (onUpdate) {
    onUpdate();
    if (gen != generation || !active) return;
  }
  if (!complete) return;
  ending = false;
  active = false;
  completed = true;
  elapsed = FullLength();
  if (onComplete) onComplete();
}

void Tweener::GotoElapsed(double timelineTime) {
  if (!active) return;
  const uint64_t gen = ++generation;
  elapsed = timelineTime;
  if (!EnterPlay(gen)) return;
  const Cursor c = Locate(PlayTime());
  Render(c);
  FinishStep(gen, c.complete);
}

void Tweener::ApplyAt(double timelineTime) {
  if (!started || killed || TargetGone()) return;
  Render(Locate(timelineTime > delay ? timelineTime - delay : 0.0));
}

void Tweener::Render(const Cursor& c) {
  float raw = duration > 0 ? static_cast<float>(c.pos / duration) : 1.0f;
  if (loopType == LoopType::Yoyo && c.cycle % 2 == 1) raw = 1 - raw;
  Apply(ApplyEase(ease, raw), raw);
}

}  // namespace ph::detail
