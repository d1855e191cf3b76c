#pragma once
// Until the bus stop, the ticket windows and the rides exist, the slice keeps visitors
// flowing with two stand-ins: a feeder that walks new visitors into the giving queues, and a
// sink that lets visitors out of the taking queues, paying their fare into a money pile as a
// ride would.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {
class CustomerQueue;
class MoneyKeeper;
}  // namespace park

namespace app {

class QueueFeeder : public ph::Component {
 public:
  float _interval = 1.5f;  // seconds between two new visitors per queue
  std::vector<ph::Ref<park::CustomerQueue>> _queues;
  ph::Ref<ph::Node> _spawnPoint;

  // Fills every queue at once (the slice starts with visitors waiting).
  void FillAll();

 protected:
  void Start() override;

 private:
  bool AddVisitor(park::CustomerQueue& queue, bool walkIn);
  ph::Routine FeedRoutine();
};

class QueueSink : public ph::Component {
 public:
  static constexpr int kFare = 25;
  float _interval = 1.0f;  // seconds between two visitors let out per queue
  std::vector<ph::Ref<park::CustomerQueue>> _queues;
  ph::Ref<park::MoneyKeeper> _pile;

 protected:
  void Start() override;

 private:
  ph::Routine DrainRoutine();
};

// A new save finds some money waiting on the pile, so the first walk has something to collect.
class StartingMoney : public ph::Component {
 public:
  int _amount = 150;

 protected:
  void Start() override;
};

// The amount waiting on a pile, as a label floating above it.
class PileLabel : public ph::Component {
 protected:
  void Start() override;
};

}  // namespace app
