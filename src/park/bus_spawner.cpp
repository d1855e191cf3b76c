#include "park/bus_spawner.h"

#include "framework/data/data_manager.h"
#include "park/bus.h"
#include "park/bus_stop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

void BusSpawner::Start() {
  if (basalt::DataManager::Instance().DataContainer().TutorialComplete()) StartBusSpawningCycle();
}

void BusSpawner::StartBusSpawningCycle() {
  if (_spawnCycle.IsRunning()) StopRoutine(_spawnCycle);
  _spawnCycle = StartRoutine(SpawnCycle());
}

void BusSpawner::ForceSpawnBuses() {
  StartRoutine(SpawnPass());
}

ph::Routine BusSpawner::SpawnCycle() {
  while (true) {
    if (_busesSpawning) co_await ph::WaitWhile([this] { return _busesSpawning; });
    // The pass runs on its own: the period counts from its start, not its end.
    StartRoutine(SpawnPass());
    co_await ph::WaitSeconds(_spawnInterval);
  }
}

ph::Routine BusSpawner::SpawnPass() {
  _busesSpawning = true;
  const ph::Template* busTemplate = GetEngine().FindTemplate(_busTemplate);
  if (!busTemplate || !_busSpawnPoint || !_busExitPoint) {
    ph::log::Error("BusSpawner '" + GetNode().Name() +
                   "': the bus template, the spawn point or the exit point is missing; no bus.");
    _busesSpawning = false;
    co_return;
  }
  for (const ph::Ref<BusStop>& stop : _busStops) {
    // Tested once, before the stop's first bus.
    if (!stop || !stop->GetNode().ActiveInHierarchy() || stop->QueueIsFull()) continue;
    // The count is read anew before each bus, so a level bought during the pass counts.
    for (int sent = 0; stop && sent < stop->BusCount(); ++sent) {
      if (!_busSpawnPoint || !_busExitPoint) break;
      ph::Node& node = GetEngine().Instantiate(*busTemplate, _busSpawnPoint->Position(),
                                               glm::quat(1, 0, 0, 0), &GetNode());
      if (Bus* bus = node.GetComponentInChildren<Bus>())
        bus->StartMoving(*stop, *_busExitPoint, _busSpeed, _busStopDuration);
      co_await ph::WaitSeconds(2.0 * _busStopDuration);
    }
  }
  _busesSpawning = false;
}

}  // namespace park
