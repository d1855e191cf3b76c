#pragma once
// Tween: a small copyable handle to one running animation. The tween itself belongs to the
// engine's TweenManager; a handle only refers to it, and an empty handle (the default) is a
// normal value that every query answers with "not active".
//
// Life of a tween: created playing (see TweenManager for the frame it first moves in);
// waits its delay; reads its start values and runs OnStart; runs OnUpdate after every
// update; after its last loop it runs OnComplete and is no longer active. Kill ends it where
// it stands and runs OnKill instead, so a callback can tell completion from a kill. A tween
// whose target (SetTarget; node tweens set their node) is destroyed dies silently: no
// callback at all, since the things they would touch are gone.
//
// Setters return the handle for chaining. Set loops and delay before adding a tween to a
// sequence: the sequence reserves its place on the timeline when it is added.

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/tween/detail/tween_core.h"
#include "platform/tween/ease.h"

namespace ph {

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  bool IsEmpty() const { return !_core; }
  // False once completed or killed (and for an empty handle).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  bool IsComplete() const;

  // complete = true jumps to the end and runs the completion (OnStart too if it had not
  // started) before it ends; otherwise it stops where it stands.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // Seconds played, delay not counted; without loops: within the current cycle.
  float Elapsed(bool includeLoops = true) const;
  // One cycle, or all loops (infinity when endless).
  float Duration(bool includeLoops = true) const;
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;
  Ease GetEase() const;

  // Sequences play their timeline linearly; an ease set on one is kept but not applied.
  Tween& SetEase(Ease ease);
  // count 0 or 1: once; -1 (any negative): endless. The ease applies to each cycle.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  Tween& SetTarget(Ref<Object> target);
  // Callbacks are taken only while the tween is active.
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  // Runs `fn` after the completion action already set (OnComplete replaces it).
  Tween& AppendOnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  // Starts from this value instead of the current one, and shows it at once. The type must
  // be the tween's own (a vec3 for moves, scales and rotations in degrees, a vec4 colour, a
  // float alpha or value, a vec2 anchored position).
  Tween& From(float value);
  Tween& From(const glm::vec2& value);
  Tween& From(const glm::vec3& value);
  Tween& From(const glm::vec4& value);

  const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }
  friend bool operator==(const Tween& a, const Tween& b) { return a._core == b._core; }

 protected:
  void SetFromValue(const detail::FromValue& value);

  std::shared_ptr<detail::TweenCore> _core;
};

namespace TweenExtensions {
// Stops a running tween before its replacement starts: if the tween is active and also
// playing, kills it (completed first when `complete`) and returns true. An empty handle, a
// finished tween and a paused tween are left alone (false).
bool KillIfActiveOrPlaying(Tween& tween, bool complete = false);
}  // namespace TweenExtensions

}  // namespace ph
