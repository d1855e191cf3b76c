#pragma once
// Sequence: tweens and callbacks on one timeline, played, looped, killed and completed as
// one tween. Build it before it first plays (in the frame it is made); a sequence that has
// started, or a tween that has already played or belongs elsewhere, is refused with a
// warning. The sequence owns what it holds: its children play only as part of it, and
// killing it kills them. A step of the sequence hands each child exactly its share of the
// frame, so the next child gets what the previous one left over.

#include <functional>

#include "platform/tween/tween.h"

namespace ph {

class Engine;

class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  // At `atSeconds` from the start (it may lengthen the sequence).
  Sequence& Insert(float atSeconds, const Tween& tween);
  // Alongside the tween added last.
  Sequence& Join(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
    Tween::SetLoops(count, type);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetTarget(Ref<Object> target) {
    Tween::SetTarget(std::move(target));
    return *this;
  }
  Sequence& OnStart(std::function<void()> fn) {
    Tween::OnStart(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> fn) {
    Tween::OnUpdate(std::move(fn));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnKill(std::function<void()> fn) {
    Tween::OnKill(std::move(fn));
    return *this;
  }

 private:
  friend Sequence CreateSequence(Engine& engine);
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  bool CanAdd(const Tween& tween) const;
  bool CanEdit() const;
};

// A new, empty sequence, playing from the next tween update.
Sequence CreateSequence(Engine& engine);
Sequence CreateSequence();  // on the current engine

}  // namespace ph
