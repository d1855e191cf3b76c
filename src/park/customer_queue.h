#pragma once
// CustomerQueue: a waiting area in front of a building. Visitors stand on slots, last in first
// out, so the one added last (on the highest occupied slot) leaves first and nobody waiting
// ever has to move up. The player fills or empties it by standing in its zone (one visitor
// every 0.1 s, in the direction of its InteractType); its owner building puts visitors in and
// takes them out through TryAddCustomer / TryGetCustomer. Each level adds a group of slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "park/interactable_zone.h"
#include "park/interface_ref.h"
#include "park/level_info.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/sprite.h"

namespace ph {
class Node;
}

namespace park {

class Customer;
class ICounterView;
class IPlayer;

class CustomerQueue : public InteractableZone {
 public:
  using LevelInfo = park::LevelInfo;

  // Fixed values: authored as numbers in the level file.
  enum class InteractType : int32_t {
    NonInteractable = 0,
    FromCrowdTaking = 1,      // takes from the player's crowd; visitors walk in
    FromInventoryTaking = 2,  // takes from the carried stack; visitors jump in
    ToCrowdGiving = 3,        // gives to the player's crowd
    ToInventoryGiving = 4,    // gives to the carried stack
  };

  // Seconds between two transfers while the player stands in the zone (and before the first).
  static constexpr double kTransferInterval = 0.1;

  CustomerQueue();
  ~CustomerQueue() override;

  // Raised after every add, removal and level change (capacity may have changed).
  ph::Event<>& OnCustomersCountChanged() { return _onCustomersCountChanged; }
  ph::Event<>& OnAddCustomer() { return _onAddCustomer; }
  ph::Event<>& OnRemoveCustomer() { return _onRemoveCustomer; }

  // True while a hand-over with the player is under way (never for NonInteractable); false
  // again once his side ends it (nothing to give, no room), even while he stays in the zone.
  bool IsInteracting() const { return _isInteracting; }
  int CustomersCount() const { return static_cast<int>(_customersInQueue.size()); }
  // The slots of levels 0 .. current level.
  int MaxPointsCount() const;
  bool IsEmpty() const { return CustomersCount() <= 0; }
  bool IsFull() const { return CustomersCount() >= MaxPointsCount(); }
  int MaxLvl() const { return static_cast<int>(_levels.size()) - 1; }
  int CurrentLvl() const { return _currentLvl; }

  // Puts the visitor on the next free slot: walking in (useAiMoving) or jumping in (visitors
  // coming limp out of the carried stack). False, and nothing happens, when full.
  bool TryAddCustomer(Customer& customer, bool useAiMoving);
  // The visitor added last, or empty when the queue is empty. It is not moved: the taker
  // moves it.
  ph::Ref<Customer> TryGetCustomer();
  // Clamped to 0 .. MaxLvl; visitors already standing stay where they are.
  void SetLvl(int lvl);

  // The world slot of stack depth `index` (0: the first visitor added), or null.
  ph::Node* SlotAt(int index) const;
  // The visitors in the order they were added (bottom first).
  const std::vector<ph::Ref<Customer>>& Customers() const { return _customersInQueue; }
  ICounterView* GetCounterView() const { return _counterView.Get(); }

  // Entering the zone starts the transfer routine of the type (a second entry restarts it);
  // leaving stops it. A hand-over his side ended starts again while he stays in the zone.
  // Public so an owner or a test can drive a queue without a trigger.
  void StartInteract(IPlayer& player) override;
  void StopInteract(IPlayer& player) override;

  // Scene wiring (the level builder or a test), before the first frame.
  void SetInteractType(InteractType type) { _interactType = type; }
  void SetCounterViewSprite(ph::ui::SpritePtr sprite) { _counterViewSprite = std::move(sprite); }
  void SetCounterPoint(ph::Ref<ph::Node> point) { _counterPoint = point; }
  void SetTriggerPivot(ph::Ref<ph::Node> pivot) { _triggerPivot = pivot; }
  void SetExtraEntryPath(std::vector<ph::Ref<ph::Node>> path) { _extraEntryPath = std::move(path); }
  // At least one level.
  void SetLevels(std::vector<LevelInfo> levels) { _levels = std::move(levels); }
  const std::vector<LevelInfo>& Levels() const { return _levels; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ph::Routine FromCrowdTakingInteracting(ph::Ref<IPlayer> player);
  ph::Routine FromInventoryTakingInteract(ph::Ref<IPlayer> player);
  ph::Routine ToCrowdGivingInteract(ph::Ref<IPlayer> player);
  ph::Routine ToInventoyGivingInteract(ph::Ref<IPlayer> player);
  template <class Group>
  ph::Routine TransferInteract(ph::Ref<IPlayer> player, Group* (IPlayer::*groupOf)() const,
                               bool giving);
  void StopInteractRoutine();
  void UpdateBorder();
  void UpdateCounterText();

  ph::Event<> _onCustomersCountChanged;
  ph::Event<> _onAddCustomer;
  ph::Event<> _onRemoveCustomer;
  bool _isInteracting = false;
  InteractType _interactType = InteractType::NonInteractable;
  ph::ui::SpritePtr _counterViewSprite;
  ph::Ref<ph::Node> _counterPoint;
  ph::Ref<ph::Node> _triggerPivot;
  std::vector<ph::Ref<ph::Node>> _extraEntryPath;
  std::vector<LevelInfo> _levels;
  std::vector<ph::Ref<Customer>> _customersInQueue;
  // Beside each visitor: its jump into the slot while that is under way (empty otherwise).
  std::vector<ph::Tween> _jumpsIn;
  ph::RoutineHandle _interactRoutine;
  InterfaceRef<ICounterView> _counterView;
  ph::Tween _borderPop;
  int32_t _currentLvl = 0;
};

}  // namespace park
