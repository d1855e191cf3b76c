#pragma once
// The state behind a tween handle. Game code never sees these types; it holds ph::Tween.
//
// Time model: a tween's timeline is its delay, then `loops` cycles of `duration` seconds.
// `elapsed` is the time played on that timeline (delay included). Every update moves
// `elapsed` on and renders the value at the new place from scratch, so a frame that crosses
// a cycle boundary or the end hands the rest of its time on instead of losing it, and a
// sequence can drive its children by setting their place on their own timelines.
//
// Callbacks may kill, complete or start any tween, this one included. Each entry into
// GotoElapsed takes a new generation number; after each callback the code checks that no
// nested call (a Complete, a Kill) has taken over, and stops if one has.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/tween/ease.h"

namespace ph {

enum class LoopType { Restart, Yoyo };

namespace detail {

using FromValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4>;

// Float frame times summed in double land a hair short of round figures (50 x 0.02f is
// 0.99999998); a tween ends on the frame a person would expect.
inline constexpr double kTimeEpsilon = 1e-6;

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- Settings -------------------------------------------------------------------------
  float duration = 0;  // one cycle; a sequence's is the end of its last item
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  // The object the tween belongs to; once it is gone the tween dies without callbacks.
  Ref<Object> target;
  bool hasTarget = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // --- State ----------------------------------------------------------------------------
  double elapsed = 0;
  bool started = false;  // start values read, OnStart run
  bool active = true;    // false once completed or killed
  bool paused = false;
  bool completed = false;
  bool killed = false;
  bool ending = false;          // its last update is running: completing it again is a no-op
  TweenCore* parent = nullptr;  // the sequence that owns and drives it
  uint64_t generation = 0;

  double PlayLength() const {
    return loops < 0 ? std::numeric_limits<double>::infinity()
                     : static_cast<double>(duration) * loops;
  }
  double FullLength() const { return delay + PlayLength(); }
  bool TargetGone() const { return hasTarget && !target; }
  double PlayTime() const { return elapsed > delay ? elapsed - delay : 0.0; }

  // Moves to `timelineTime` (>= elapsed), running callbacks as they fall due.
  virtual void GotoElapsed(double timelineTime) = 0;
  // Shows the value at `timelineTime` without callbacks or state changes (a parent
  // sequence playing backwards, or rewinding for its next loop). Only once started.
  virtual void ApplyAt(double timelineTime) = 0;
  // Back to the start of the timeline for a parent's next loop; start values are kept.
  virtual void Rewind();
  // Jumps to the end with its callbacks; an endless tween ends at the end of this cycle.
  void Complete();
  // Ends it where it stands. Silent: not even OnKill (the target is gone).
  void Kill(bool silent);
  // Drops every callback and closure, breaking cycles through captured handles. Only when
  // no callback of it is running.
  virtual void ReleaseCallbacks();
  virtual bool SetFrom(const FromValue&) { return false; }

  struct Cursor {
    int cycle = 0;
    double pos = 0;  // seconds into the cycle
    bool complete = false;
  };
  Cursor Locate(double playTime) const;
  int CompletedLoops() const;

 protected:
  virtual void KillChildren(bool /*silent*/) {}
  // Runs after GotoElapsed has rendered: OnUpdate, then completion. False if a nested call
  // took over.
  void FinishStep(uint64_t gen, bool complete);
  // Passes the delay and starts; false while still waiting or if a callback took over.
  bool EnterPlay(uint64_t gen);
  virtual void Setup() {}
};

// A tween of one value: reads its start when it starts, writes eased values.
class Tweener : public TweenCore {
 public:
  void GotoElapsed(double timelineTime) override;
  void ApplyAt(double timelineTime) override;

 protected:
  // eased: progress after the ease; raw: the time fraction of this cycle (both 0..1, in the
  // direction of play, so a Yoyo's way back runs 1 to 0).
  virtual void Apply(float eased, float raw) = 0;
  void Render(const Cursor& c);
};

}  // namespace detail
}  // namespace ph
