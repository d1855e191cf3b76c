/*
 * Implements the handle: queries and changes pass straight to the shared TweenCore, and an empty
 * handle answers with neutral values. Setters, Pause and Play act only while the core is active,
 * so changes after completion or a kill are dropped silently. Copies of a handle share one core,
 * so a change made through one shows in the others.
 */
#include "platform/tween/tween.h"

#include <cassert>
#include <limits>

#include "platform/core/log.h"

namespace ph {

bool Tween::IsActive() const {
  return _core && _core->active;
}
bool Tween::IsPlaying() const {
  return _core && _core->active && !_core->paused;
}
bool Tween::IsComplete() const {
  return _core && _core->completed;
}

void Tween::Kill(bool complete) {
  if (!_core) return;
  // Complete checks for a lost target itself; a plain Kill has to be told, so that onKill stays
  // quiet once the target is gone. Complete ignores paused, so a paused tween can still be
  // finished.
  if (complete)
    _core->Complete();
  else
    _core->Kill(_core->TargetGone());
}

void Tween::Pause() {
  if (_core && _core->active) _core->paused = true;
}

void Tween::Play() {
  if (_core && _core->active) _core->paused = false;
}

float Tween::Elapsed(bool includeLoops) const {
  if (!_core) return 0;
  // At the end Locate gives the full cycle, not 0: after two loops of 1 s this returns 2 with
  // loops and 1 without.
  const double played = std::min(_core->PlayTime(), _core->PlayLength());
  if (includeLoops) return static_cast<float>(played);
  return static_cast<float>(_core->Locate(played).pos);
}

float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  return static_cast<float>(includeLoops ? _core->PlayLength() : _core->duration);
}

float Tween::Delay() const {
  return _core ? _core->delay : 0;
}
int Tween::Loops() const {
  return _core ? _core->loops : 0;
}
int Tween::CompletedLoops() const {
  return _core ? _core->CompletedLoops() : 0;
}
Ease Tween::GetEase() const {
  return _core ? _core->ease : Ease::Linear;
}

Tween& Tween::SetEase(Ease ease) {
  if (IsActive()) _core->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (!IsActive()) return *this;
  _core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  _core->loopType = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (IsActive()) _core->delay = seconds < 0 ? 0 : seconds;
  return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
  if (!IsActive()) return *this;
  // Must be read before target is moved from. A null target clears hasTarget, so the tween no
  // longer depends on any object.
  _core->hasTarget = target.Get() != nullptr;
  _core->target = std::move(target);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (IsActive()) _core->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (IsActive()) _core->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (IsActive()) _core->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::AppendOnComplete(std::function<void()> fn) {
  if (!IsActive()) return *this;
  if (!_core->onComplete) {
    _core->onComplete = std::move(fn);
  } else {
    // The old action moves into the new closure, so repeated appends nest and still run in the
    // order they were added.
    _core->onComplete = [first = std::move(_core->onComplete), then = std::move(fn)] {
      first();
      then();
    };
  }
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (IsActive()) _core->onKill = std::move(fn);
  return *this;
}

void Tween::SetFromValue(const detail::FromValue& value) {
  if (!IsActive()) return;
  if (!_core->SetFrom(value)) {
    log::Error("Tween.From: the value's type does not fit this tween; it is ignored.");
    // Stops a debug build; with NDEBUG the error is logged and the tween keeps its old start.
    assert(false && "From value of the wrong type");
  }
}

Tween& Tween::From(float value) {
  SetFromValue(value);
  return *this;
}
Tween& Tween::From(const glm::vec2& value) {
  SetFromValue(value);
  return *this;
}
Tween& Tween::From(const glm::vec3& value) {
  SetFromValue(value);
  return *this;
}
Tween& Tween::From(const glm::vec4& value) {
  SetFromValue(value);
  return *this;
}

namespace TweenExtensions {

bool KillIfActiveOrPlaying(Tween& tween, bool complete) {
  if (tween.IsActive() && tween.IsPlaying()) {
    tween.Kill(complete);
    return true;
  }
  return false;
}

}  // namespace TweenExtensions

}  // namespace ph
