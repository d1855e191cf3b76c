/*
 * Keeps event times and state spans in time order and answers by counting or summing what lies in
 * the last 60 seconds. Recording drops old entries first, while the queries are const and cut at
 * the window's edge themselves, so they stay right after a long quiet spell. Times must not go
 * backwards, since trimming from the front and the binary search both rely on the order.
 */
#include "park/queue_flow.h"

#include <algorithm>

namespace park {

namespace {

// Counts times strictly later than `since`, so an event exactly 60 seconds old is out, just as in
// Forget.
int CountSince(const std::deque<double>& times, double since) {
  return static_cast<int>(times.end() - std::upper_bound(times.begin(), times.end(), since));
}

}  // namespace

void QueueFlow::Start(double now, bool full, bool empty) {
  _added.clear();
  _removed.clear();
  _spans.assign(1, Span{now, full, empty});
}

void QueueFlow::Added(double now) {
  Forget(now);
  _added.push_back(now);
}

void QueueFlow::Removed(double now) {
  Forget(now);
  _removed.push_back(now);
}

void QueueFlow::StateIs(double now, bool full, bool empty) {
  Forget(now);
  // Several changes at one moment (a visitor added and taken in the same frame): only the
  // last one lasted.
  if (!_spans.empty() && _spans.back().from >= now) _spans.pop_back();
  // An unchanged state lets the current span run on.
  if (!_spans.empty() && _spans.back().full == full && _spans.back().empty == empty) return;
  _spans.push_back(Span{now, full, empty});
}

void QueueFlow::Forget(double now) {
  const double since = now - kWindowSeconds;
  while (!_added.empty() && _added.front() <= since) _added.pop_front();
  while (!_removed.empty() && _removed.front() <= since) _removed.pop_front();
  // A span is gone once the next one began before the window.
  while (_spans.size() > 1 && _spans[1].from <= since) _spans.pop_front();
}

int QueueFlow::AddedInWindow(double now) const {
  return CountSince(_added, now - kWindowSeconds);
}

int QueueFlow::RemovedInWindow(double now) const {
  return CountSince(_removed, now - kWindowSeconds);
}

// Clips each span to the window. If the queue is full from 10 to 50 and now is 100, the window
// starts at 40 and the span counts 10 seconds.
double QueueFlow::SecondsWhere(double now, bool Span::*flag) const {
  const double since = now - kWindowSeconds;
  double seconds = 0;
  for (size_t i = 0; i < _spans.size(); ++i) {
    if (!(_spans[i].*flag)) continue;
    const double from = std::max(_spans[i].from, since);
    const double to = i + 1 < _spans.size() ? std::min(_spans[i + 1].from, now) : now;
    seconds += std::max(0.0, to - from);
  }
  return seconds;
}

double QueueFlow::FullSeconds(double now) const {
  return SecondsWhere(now, &Span::full);
}

double QueueFlow::EmptySeconds(double now) const {
  return SecondsWhere(now, &Span::empty);
}

}  // namespace park
