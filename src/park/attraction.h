#pragma once
// Attraction: a ride. It seats visitors from its queue (the one added last first, 0.1 s
// apart), waits while the player is still handing visitors over, says it is ready 1 s before
// the ride, runs one cycle of its motion (the kinds below it override StartActiveCycle), then
// lets the riders off at its exit one every 0.1 s: each lands with a jump, walks out of the
// park and pays 25 into the ride's money pile. Unloading overlaps the next boarding; the next
// ride waits until the last rider is off.
//
// The cycle gets shorter with the duration level ("<name>_duration_level"), the queue grows
// with the queue level ("<name>_queue_level"); both are sold at the ride's station. When the ride's
// zone is bought it builds itself piece by piece.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "park/building_base.h"
#include "park/upgrade_info.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
class ParticleSystem;
}  // namespace ph

namespace park {

class Customer;
class CustomerQueue;
class MoneyKeeper;
class UpgradeMan;

class Attraction : public BuildingBase {
 public:
  enum class State : int32_t { Inactive = 0, AddingCustomers = 1, Active = 2 };

  static constexpr std::string_view kQueueLevelSuffix = "_queue_level";
  static constexpr std::string_view kDurationLevelSuffix = "_duration_level";
  static constexpr int32_t kRiderFare = 25;
  static constexpr double kBoardInterval = 0.1;
  static constexpr double kReadyLead = 1.0;
  static constexpr float kBuildPieceDuration = 0.1f;

  State CurrentState() const { return _currentState; }
  // _baseActiveCycleDuration / (_durationMultiplierPerUpgrade * duration level + 1), the level
  // read from the store at each use.
  float ActiveCycleDuration() const;
  int DurationLevel() const;
  int QueueLevel() const;
  std::string DurationLevelKey() const;
  std::string QueueLevelKey() const;
  int MaxDurationUpgrade() const { return _maxDurationUpgrade; }

  ph::Event<>& OnActive() { return _onActive; }
  ph::Event<>& OnInactive() { return _onInactive; }
  ph::Event<>& OnReady() { return _onReady; }

  // Played when the ride's buying zone is bought (the scene wires it).
  void StartBuildingAnim();

  // The seated riders, in seat order.
  const std::vector<ph::Ref<Customer>>& Customers() const { return _customers; }
  bool IsRemovingCustomers() const { return _isRemovingCustomers; }
  int PlacesCount() const { return static_cast<int>(_places.size()); }

  // The two upgrades its station sells: a bigger queue and a shorter ride.
  UpgradeInfo& QueueUpgrade() { return _queueUpgrade; }
  UpgradeInfo& DurationUpgrade() { return _durationUpgrade; }

  // Scene wiring (the level builder or a test), before the first frame.
  void SetQueue(ph::Ref<CustomerQueue> queue);
  CustomerQueue* Queue() const { return _queue.Get(); }
  void SetMoneyKeeper(ph::Ref<MoneyKeeper> keeper) { _moneyKeeper = keeper; }
  MoneyKeeper* GetMoneyKeeper() const { return _moneyKeeper.Get(); }
  void SetBuildParticle(ph::Ref<ph::ParticleSystem> particle) { _buildParticle = particle; }
  void SetAttractionParts(std::vector<ph::Ref<ph::Node>> parts) {
    _attractionParts = std::move(parts);
  }
  void SetPlaces(std::vector<ph::Ref<ph::Node>> places) { _places = std::move(places); }
  void SetExitPoint(ph::Ref<ph::Node> exitPoint) { _exitPoint = exitPoint; }
  void SetExtraExitPathPoints(std::vector<ph::Ref<ph::Node>> points) {
    _extraExitPathPoints = std::move(points);
  }
  void SetUpgradeMan(ph::Ref<UpgradeMan> station) { _upgradeMan = station; }
  void SetBaseActiveCycleDuration(float seconds) { _baseActiveCycleDuration = seconds; }
  void SetMaxDurationUpgrade(int level) { _maxDurationUpgrade = level; }
  void SetDurationMultiplierPerUpgrade(float m) { _durationMultiplierPerUpgrade = m; }

 protected:
  // Sets up the upgrades with the station: wire the queue, the station and the highest
  // duration level before (the builder adds the ride in one build batch).
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // The base start of a cycle: Active, the riders' ride particles, OnActive. A kind runs it
  // first, then starts its motion and calls FinishActiveCycle when the motion completes.
  virtual void StartActiveCycle();
  void FinishActiveCycle();

 private:
  void OnQueueUpgrade();
  void TryStartBoarding();
  ph::Routine Boarding();
  void Seat(Customer& customer, ph::Node& place);
  ph::Routine Unloading(std::vector<ph::Ref<Customer>> riders);
  void LetOff(Customer& rider);
  ph::Routine Building();

  State _currentState = State::Inactive;
  ph::Event<> _onActive;
  ph::Event<> _onInactive;
  ph::Event<> _onReady;
  ph::Ref<CustomerQueue> _queue;
  ph::Ref<MoneyKeeper> _moneyKeeper;
  ph::Ref<ph::ParticleSystem> _buildParticle;
  std::vector<ph::Ref<ph::Node>> _attractionParts;
  std::vector<ph::Ref<ph::Node>> _places;
  ph::Ref<ph::Node> _exitPoint;
  std::vector<ph::Ref<ph::Node>> _extraExitPathPoints;
  float _baseActiveCycleDuration = 5.0f;
  int32_t _maxDurationUpgrade = 5;
  float _durationMultiplierPerUpgrade = 0.15f;
  ph::Ref<UpgradeMan> _upgradeMan;
  UpgradeInfo _queueUpgrade;
  UpgradeInfo _durationUpgrade;
  std::vector<ph::Ref<Customer>> _customers;
  bool _isRemovingCustomers = false;
  ph::Subscription _addCustomer;
  ph::RoutineHandle _buildRoutine;
};

}  // namespace park
