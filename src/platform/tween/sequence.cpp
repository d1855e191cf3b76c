/*
 * Builds a sequence by checking each change and handing it to the SequenceCore behind the handle.
 * CanEdit guards every change and CanAdd also checks the child. A refused change leaves a chain of
 * calls usable, because each builder returns the sequence itself. The core's duration serves as
 * the current end when something is appended.
 */
#include "platform/tween/sequence.h"

#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/detail/sequence_core.h"
#include "platform/tween/tween_manager.h"

namespace ph {

namespace {
// The cast is unchecked and the pointer is dereferenced, so call it only after CanEdit has ruled
// out an empty handle.
detail::SequenceCore& Seq(const Tween& t) {
  return static_cast<detail::SequenceCore&>(*t.Core());
}
}  // namespace

bool Sequence::CanEdit() const {
  if (IsEmpty()) return false;
  if (_core->started || !_core->active) {
    log::Warning("A sequence can only be built before it plays; the change is ignored.");
    return false;
  }
  return true;
}

bool Sequence::CanAdd(const Tween& tween) const {
  if (!CanEdit()) return false;
  const auto& child = tween.Core();
  if (!child) {
    log::Warning("An empty tween handle can't be added to a sequence; it is ignored.");
    return false;
  }
  assert(child != _core && "a sequence can't contain itself");
  // The elapsed test also catches a tween still waiting out its delay, which has not started yet.
  if (child->parent || child->started || child->elapsed > 0 || !child->active) {
    log::Warning(
        "Only a fresh tween can be added to a sequence (this one has played, ended or "
        "belongs to another sequence); it is ignored.");
    return false;
  }
  // Comes last, so a tween refused above keeps its endless loops.
  if (child->loops < 0) {
    log::Warning("An endless tween can't be part of a sequence; it plays once there.");
    child->loops = 1;
  }
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (CanAdd(tween)) Seq(*this).AddTween(_core->duration, tween.Core());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (CanAdd(tween)) Seq(*this).AddTween(atSeconds < 0 ? 0 : atSeconds, tween.Core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (CanAdd(tween)) Seq(*this).AddTween(Seq(*this).LastTweenStart(), tween.Core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanEdit() && seconds > 0) Seq(*this).AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (CanEdit()) Seq(*this).AddCallback(_core->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (CanEdit()) Seq(*this).AddCallback(atSeconds < 0 ? 0 : atSeconds, std::move(fn));
  return *this;
}

Sequence CreateSequence(Engine& engine) {
  auto core = std::make_shared<detail::SequenceCore>();
  // Passes a copy of the pointer, because core is still used below.
  engine.System<TweenManager>().Add(core);
  // Must follow Add, which overwrites ease with the manager's default.
  core->ease = Ease::Linear;
  return Sequence(std::move(core));
}

Sequence CreateSequence() {
  return CreateSequence(Engine::Current());
}

}  // namespace ph
