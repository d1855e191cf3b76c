#pragma once
// Until the rides and the tutorial exist, the slice keeps visitors flowing with stand-ins: a
// sink that lets visitors out of the taking queues, paying their fare into a money pile as a
// ride would, and the first bus pass of a new save.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {
class CustomerQueue;
class MoneyKeeper;
}  // namespace park

namespace app {

// Until the tutorial exists, a new save gets one pass of buses at the start so the slice can
// be played; a save with the tutorial complete gets the regular cycle from the spawner.
class SliceBusStart : public ph::Component {
 protected:
  void Start() override;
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
