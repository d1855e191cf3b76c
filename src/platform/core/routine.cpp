/*
 * Links nested coroutines into one routine through a shared RoutineState. Awaiting a child hands
 * it the parent's state and moves leaf down to it; the child's end moves leaf back up. Waits are
 * stored in the same state, measured on the current engine's clock.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace ph {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // After a stop, or an exception that set stopped, the awaiting parent is not resumed, so an
  // error in a nested routine ends the whole chain.
  if (p.continuation && !(p.state && p.state->stopped)) {
    // A nested routine ended: hand control back to the routine that awaited it.
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("A routine threw and was stopped: ") + e.what());
  } catch (...) {
    log::Error("A routine threw and was stopped.");
  }
  // The state is shared by the chain, so this stops the outer routines too.
  if (state) state->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The old coroutine frame goes first; clearing the source below leaves one owner, so no frame
    // is destroyed twice.
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = _handle.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  // Without a shared state there is no leaf to track, so the child simply starts.
  if (!child.state) return _handle;
  // A routine stopped during its own step goes no further.
  if (child.state->stopped) return std::noop_coroutine();
  child.state->leaf = _handle;
  return _handle;
}

bool RoutineHandle::IsRunning() const {
  auto s = _state.lock();
  return s && !s->stopped && !s->finished;
}

namespace detail {

bool WaitAwaiter::await_ready() const noexcept {
  // A predicate that already holds lets the routine go on without suspending or losing a frame.
  if (wait.kind == RoutineWait::Kind::Until) return wait.predicate();
  return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  const Clock& clock = Engine::Current().GetClock();
  s->wait = wait;
  s->wait.issuedFrame = clock.frameCount;
  // The duration becomes a due time: at clock.time 10.0, WaitSeconds(0.5) is due at 10.5.
  if (wait.kind == RoutineWait::Kind::Seconds) s->wait.until = clock.time + wait.until;
  if (wait.kind == RoutineWait::Kind::Realtime) s->wait.until = clock.unscaledTime + wait.until;
  s->leaf = h;
}

}  // namespace detail

detail::WaitAwaiter WaitSeconds(double seconds) {
  return {RoutineWait{RoutineWait::Kind::Seconds, seconds, 0, {}}};
}
detail::WaitAwaiter WaitRealtime(double seconds) {
  return {RoutineWait{RoutineWait::Kind::Realtime, seconds, 0, {}}};
}
detail::WaitAwaiter NextFrame() {
  return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, {}}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {RoutineWait{RoutineWait::Kind::Until, 0, 0, std::move(predicate)}};
}
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace ph
