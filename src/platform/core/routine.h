#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   ph::Routine Blink() {
//     while (true) { Toggle(); co_await ph::WaitSeconds(0.5); }
//   }
//   _blink = StartRoutine(Blink());
//
// A routine runs at once up to its first wait; afterwards the frame loop resumes it in the
// routine phase (after Update) of the first frame whose clock satisfies the wait. It can
// `co_await` another Routine, which runs to its end before the caller goes on. Stopping a
// routine (or deactivating or destroying its component's node) runs no further step.

#include <coroutine>
#include <functional>
#include <memory>

namespace ph {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  // Awaiting a routine runs it as a nested step of the awaiting routine.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return _handle; }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Realtime, Until };
  Kind kind = Kind::None;
  double until = 0;          // clock reading (scaled or unscaled) at which it is due
  uint64_t issuedFrame = 0;  // never due in the frame it was issued
  std::function<bool()> predicate;
};

struct RoutineState {
  Routine root;
  std::coroutine_handle<> leaf;  // innermost running coroutine: the one to resume
  RoutineWait wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

// The handle a component keeps for a routine it may stop or restart.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::weak_ptr<RoutineState> state() const { return _state; }

 private:
  std::weak_ptr<RoutineState> _state;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled seconds (game time). A wait of zero or less still yields to the next frame.
detail::WaitAwaiter WaitSeconds(double seconds);
// Unscaled seconds: unaffected by the time scale.
detail::WaitAwaiter WaitRealtime(double seconds);
detail::WaitAwaiter NextFrame();
// Tested at once and then once a frame until it holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace ph
