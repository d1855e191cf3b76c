#pragma once
// Stand-ins that keep visitors flowing in the slice: a sink that lets visitors out of the
// taking queues, paying their fare into a money pile as a ride would, and the pile's label.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {
class CustomerQueue;
class MoneyKeeper;
}  // namespace park

namespace app {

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

// The amount waiting on a pile, as a label floating above it.
class PileLabel : public ph::Component {
 protected:
  void Start() override;
};

}  // namespace app
