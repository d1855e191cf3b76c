#pragma once
// BusSpawner: sends the buses. Every period it runs one pass over its stops, in order: each
// active stop whose queue has room gets as many buses as its bus level allows, one after
// another. The cycle starts once the tutorial is complete; a forced pass runs one at once.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
}

namespace park {

class BusStop;

class BusSpawner : public ph::Component {
 public:
  static constexpr float kDefaultSpawnInterval = 10.0f;

  // (Re)starts the periodic cycle; its first pass starts at once.
  void StartBusSpawningCycle();
  // One pass now, outside the cycle.
  void ForceSpawnBuses();
  bool IsSpawning() const { return _busesSpawning; }
  bool IsCycleRunning() const { return _spawnCycle.IsRunning(); }

  // Authored values.
  std::string _busTemplate = "Bus";
  std::vector<ph::Ref<BusStop>> _busStops;
  ph::Ref<ph::Node> _busSpawnPoint;
  ph::Ref<ph::Node> _busExitPoint;
  float _spawnInterval = kDefaultSpawnInterval;
  float _busStopDuration = 1.0f;
  float _busSpeed = 1.0f;

 protected:
  void Start() override;

 private:
  ph::Routine SpawnCycle();
  ph::Routine SpawnPass();

  ph::RoutineHandle _spawnCycle;
  bool _busesSpawning = false;
};

}  // namespace park
