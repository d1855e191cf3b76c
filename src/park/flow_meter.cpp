/*
 * Turns queue events into per-station flow figures. AddStation hooks each queue to a QueueFlow
 * through Watch, the handlers stamp adds, removals and full or empty changes with the game clock,
 * and Figures reads those records back at the present time. Bottleneck compares the results across
 * open stations.
 */
#include "park/flow_meter.h"

#include <algorithm>

#include "park/customer_queue.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace park {

double FlowMeter::Now() const {
  return GetEngine().GetClock().time;
}

void FlowMeter::Watch(Measured& m, CustomerQueue& queue, QueueFlow Measured::*flow) {
  QueueFlow& f = m.*flow;
  ph::Ref<CustomerQueue> q(queue);
  f.Start(Now(), queue.IsFull(), queue.IsEmpty());
  // The handlers keep a reference to f, so the Measured that holds it must not move while
  // subscribed; AddStation therefore allocates it on the heap before calling Watch.
  m.subscriptions.push_back(queue.OnAddCustomer().Subscribe([this, &f] { f.Added(Now()); }));
  m.subscriptions.push_back(queue.OnRemoveCustomer().Subscribe([this, &f] { f.Removed(Now()); }));
  m.subscriptions.push_back(queue.OnCustomersCountChanged().Subscribe([this, &f, q] {
    if (q) f.StateIs(Now(), q->IsFull(), q->IsEmpty());
  }));
}

void FlowMeter::AddStation(Station station) {
  auto m = std::make_unique<Measured>();
  m->station = std::move(station);
  CustomerQueue* entry = m->station.entry.Get();
  CustomerQueue* exit = m->station.exit.Get();
  m->hasEntry = entry != nullptr;
  // A ride's one queue is its entry and its exit: one flow serves both.
  m->hasExit = exit != nullptr && exit != entry;
  if (entry) Watch(*m, *entry, &Measured::entryFlow);
  if (m->hasExit) Watch(*m, *exit, &Measured::exitFlow);
  _stations.push_back(std::move(m));
}

bool FlowMeter::IsOpen(int index) const {
  const ph::Node* node = _stations[index]->station.node.Get();
  return node && node->ActiveInHierarchy();
}

FlowFigures FlowMeter::Figures(int index) const {
  const Measured& m = *_stations[index];
  const double now = Now();
  const QueueFlow& entry = m.entryFlow;
  // With one shared queue, or no separate exit, removals are read from the entry's flow, where
  // Watch recorded them.
  const QueueFlow& exit = m.hasExit ? m.exitFlow : m.entryFlow;
  const QueueFlow& main = m.hasEntry ? entry : exit;
  FlowFigures f;
  f.inPerMinute = main.AddedInWindow(now);
  f.outPerMinute = exit.RemovedInWindow(now);
  f.fullSeconds = main.FullSeconds(now);
  f.emptySeconds = main.EmptySeconds(now);
  // With an entry, time spent full counts as held. With only an exit, 20 s empty and 8 s full give
  // 12 s, while 8 s empty and 20 s full give 0.
  if (m.hasEntry) {
    f.heldSeconds = f.fullSeconds;
  } else if (m.hasExit) {
    // A source that also stood full was waiting on the park as much: only the difference is
    // the park waiting on it (the carrier between stations is no station).
    f.heldSeconds = std::max(0.0, f.emptySeconds - f.fullSeconds);
  }
  return f;
}

int FlowMeter::Bottleneck() const {
  int best = -1;
  double bestHeld = kBottleneckSeconds;
  for (int i = 0; i < StationCount(); ++i) {
    if (!IsOpen(i)) continue;
    const double held = Figures(i).heldSeconds;
    // The first candidate may equal the threshold, later ones must exceed the best: holds of 5, 7
    // and 7 pick the second station.
    if (held >= bestHeld && (best < 0 || held > bestHeld)) {
      best = i;
      bestHeld = held;
    }
  }
  return best;
}

}  // namespace park
