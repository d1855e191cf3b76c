#pragma once
// QueueFlow: what went through one queue over the last minute of the game clock: visitors
// added and removed, and the seconds it stood full and stood empty. It is fed the queue's own
// events with the time they happened and answers for any later moment, so a test can drive it
// with a clock of its own. The window starts when the queue is first seen: before a minute has
// passed the figures cover the shorter time.

#include <deque>

namespace park {

class QueueFlow {
 public:
  static constexpr double kWindowSeconds = 60.0;

  // The queue's state when measuring begins.
  void Start(double now, bool full, bool empty);
  void Added(double now);
  void Removed(double now);
  // After every change of count or capacity.
  void StateIs(double now, bool full, bool empty);

  // Within (now - window, now].
  int AddedInWindow(double now) const;
  int RemovedInWindow(double now) const;
  double FullSeconds(double now) const;
  double EmptySeconds(double now) const;

 private:
  struct Span {
    double from;
    bool full;
    bool empty;
  };
  void Forget(double now);
  double SecondsWhere(double now, bool Span::*flag) const;

  std::deque<double> _added;
  std::deque<double> _removed;
  // State changes in time order; the first may have begun before the window.
  std::deque<Span> _spans;
};

}  // namespace park
