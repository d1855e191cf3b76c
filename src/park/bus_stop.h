#pragma once
// BusStop: where buses let visitors off. A bus that arrives makes a few visitors at its side,
// who walk into the stop's queue; the player collects them there. Its two upgrades are the
// queue's size and the number of buses that come each period.

#include <string>

#include <glm/glm.hpp>

#include "park/upgrade_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace park {

class Bus;
class CustomerQueue;
class UpgradeMan;

class BusStop : public ph::Component {
 public:
  // Visitors step off at the bus's side that faces the queue's next free slot (this far out
  // from its middle), so the walk to the slot they are counted on is short.
  static constexpr float kDoorReach = 1.35f;

  static constexpr const char* kQueueLevelSuffix = "_queue_level";
  static constexpr const char* kBusesLevelSuffix = "_bus_stop_level";

  UpgradeInfo& QueueUpgrade() { return _queueUpgrade; }
  UpgradeInfo& BusesUpgrade() { return _busesUpgrade; }
  bool QueueIsFull() const;
  // Buses per period: the bus level + 1, read from the store each time.
  int BusCount() const { return _busesUpgrade.Level() + 1; }

  // Called by a bus when it arrives: its visitors get off over `spawnDuration`. A bus that
  // arrives while the last one's visitors are still getting off cuts that short.
  void SpawnCustomers(Bus& bus, float spawnDuration);

  // Authored values, set before the stop is created.
  int SpawnCustomersCount = 2;
  int _maxBusesCount = 4;
  std::string _visitorTemplate = "Visitor";
  ph::Ref<CustomerQueue> _queue;
  ph::Ref<UpgradeMan> _upgradeMan;

 protected:
  void Awake() override;
  void Start() override;

 private:
  glm::vec3 DoorTowardsTheQueue(const Bus& bus) const;
  ph::Routine SpawnRoutine(ph::Ref<Bus> bus, float spawnDuration);
  void OnQueueUpgrade();

  UpgradeInfo _queueUpgrade;
  UpgradeInfo _busesUpgrade;
  ph::RoutineHandle _spawnRoutine;
};

}  // namespace park
