/*
 * Turns an arriving bus into visitors in the stop's queue and applies the stop's upgrade levels.
 * Awake sets up both upgrades, Start gives the queue its stored level, and a queue purchase
 * applies the new one. Each arriving bus calls SpawnCustomers, which starts a routine that makes
 * the visitors one by one.
 */
#include "park/bus_stop.h"

#include <algorithm>

#include "park/bus.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/upgrade_man.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

bool BusStop::QueueIsFull() const {
  return !_queue || _queue->IsFull();
}

void BusStop::Awake() {
  const std::string& name = GetNode().Name();
  const int queueLevels = _queue ? static_cast<int>(_queue->Levels().size()) : 1;
  // The node's name begins the store keys, so two stops of the same name would share their levels.
  // Levels count from 0: a limit of four buses makes 3 the highest level.
  _queueUpgrade.Setup(name + kQueueLevelSuffix, queueLevels - 1, [this] { OnQueueUpgrade(); });
  _busesUpgrade.Setup(name + kBusesLevelSuffix, _maxBusesCount - 1, nullptr);
  if (_upgradeMan) _upgradeMan->Setup(_queueUpgrade, _busesUpgrade);
}

void BusStop::Start() {
  if (_queue) _queue->SetLvl(_queueUpgrade.Level());
}

void BusStop::OnQueueUpgrade() {
  if (!_queue) return;
  _queue->SetLvl(_queueUpgrade.Level());
  UpgradeMan::ShowQueueUpgrade(_queue->GetNode().Position(), _upgradeMan.Get());
}

void BusStop::SpawnCustomers(Bus& bus, float spawnDuration) {
  if (QueueIsFull()) return;
  if (_spawnRoutine.IsRunning()) StopRoutine(_spawnRoutine);
  _spawnRoutine = StartRoutine(SpawnRoutine(ph::Ref<Bus>(bus), spawnDuration));
}

glm::vec3 BusStop::DoorTowardsTheQueue(const Bus& bus) const {
  const glm::vec3 centre = bus.GetNode().Position();
  const ph::Node* slot = _queue ? _queue->SlotAt(_queue->CustomersCount()) : nullptr;
  if (!slot) return centre;
  glm::vec3 way = slot->Position() - centre;
  way.y = 0;
  const float distance = glm::length(way);
  if (distance < 1e-4f) return centre;
  // A slot 5 units away puts the door 1.35 from the middle; a slot 1 unit away puts it right on
  // the slot.
  return centre + way * (std::min(kDoorReach, distance) / distance);
}

ph::Routine BusStop::SpawnRoutine(ph::Ref<Bus> bus, float spawnDuration) {
  const int count = SpawnCustomersCount;
  // Two visitors over 1 s come 0.5 s apart.
  const double interval = count > 0 ? spawnDuration / count : 0.0;
  const ph::Template* visitor = GetEngine().FindTemplate(_visitorTemplate);
  if (!visitor) {
    ph::log::Error("BusStop '" + GetNode().Name() + "': no visitor template '" + _visitorTemplate +
                   "'; the bus lets nobody off.");
    co_return;
  }
  for (int i = 0; i < count; ++i) {
    // Tested before each visitor, because the queue can fill or the bus be destroyed during the
    // waits.
    if (QueueIsFull() || !bus) co_return;
    ph::Node& node = GetEngine().Instantiate(*visitor, DoorTowardsTheQueue(*bus));
    if (Customer* customer = node.GetComponent<Customer>()) _queue->TryAddCustomer(*customer, true);
    bus->ScaleUp(static_cast<float>(interval));
    co_await ph::WaitSeconds(interval);
  }
}

}  // namespace park
