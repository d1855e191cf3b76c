#pragma once
// FlowMeter: how visitors flow through the park's stations (the bus stop, the ticket windows,
// each ride) over the last minute of the game clock, and which station holds the flow back.
// It only listens to the queues' events; it changes nothing. The flow overlay draws its
// figures and the autoplay bot reads them to choose what to upgrade.
//
// A station has an entry queue (where visitors wait to be served: the ticket windows' taking
// queue, a ride's queue) and an exit queue (where they wait to be taken on: the bus stop's
// queue, the ticket windows' giving queue); a ride's queue is both. Visitors in are those added
// to the entry queue, visitors out those taken from the exit queue. A station holds the flow
// back while its entry queue stands full (visitors arrive faster than it serves them); a
// station without an entry of its own (the bus stop) for as long as its exit queue stood empty
// beyond the time it stood full (the park waited for it more than it waited for the park).

#include <string>
#include <vector>

#include <memory>

#include "park/queue_flow.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}

namespace park {

class CustomerQueue;
class UpgradeInfo;

struct FlowFigures {
  int inPerMinute = 0;
  int outPerMinute = 0;
  // Of the station's main queue: the entry queue, else the exit queue.
  double fullSeconds = 0;
  double emptySeconds = 0;
  // Seconds of the last minute the station held the flow back (see above).
  double heldSeconds = 0;
};

class FlowMeter : public ph::Component {
 public:
  // Held back less than this in the last minute: nobody is the bottleneck.
  static constexpr double kBottleneckSeconds = 5.0;

  struct Station {
    std::string name;
    // The building: the overlay's label floats above it; while it is switched off (not bought
    // yet) the station has no figures that count.
    ph::Ref<ph::Node> node;
    ph::Ref<CustomerQueue> entry;  // may be empty
    ph::Ref<CustomerQueue> exit;   // may be empty
    // The upgrades that relieve it, best first (owned by the building).
    std::vector<UpgradeInfo*> relief;
  };

  // Measuring starts at once, at the queues' present state.
  void AddStation(Station station);

  int StationCount() const { return static_cast<int>(_stations.size()); }
  const Station& GetStation(int index) const { return _stations[index]->station; }
  // False for a station whose building is switched off or gone.
  bool IsOpen(int index) const;
  FlowFigures Figures(int index) const;
  // The open station that held the flow back longest in the last minute (the first in the
  // order added among equals), or -1 when none did for kBottleneckSeconds.
  int Bottleneck() const;

 private:
  struct Measured {
    Station station;
    // As the station was made: a queue that goes keeps its place and its last figures.
    bool hasEntry = false;
    bool hasExit = false;  // an exit queue of its own, besides the entry
    QueueFlow entryFlow;
    QueueFlow exitFlow;
    std::vector<ph::Subscription> subscriptions;
  };
  double Now() const;
  void Watch(Measured& m, CustomerQueue& queue, QueueFlow Measured::*flow);

  // Stable addresses: the queues' handlers point at them.
  std::vector<std::unique_ptr<Measured>> _stations;
};

}  // namespace park
