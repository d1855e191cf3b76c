#pragma once
// BuyingZone: a marked area with a price. While the player stands still in it, money flows
// from the wallet into the zone in growing steps (10, 15, 20 ... every 0.1 s), each shown as a
// bill flying from the player to the zone. The remaining price is stored under the zone's
// node name + "_currentCost", so a zone can be paid over several visits and restarts. When
// nothing is left to pay, the zone switches its object on and announces the purchase.
//
// The purchase is announced at the check 0.1 s after the last payment. A player who leaves
// inside those 0.1 s, or a game that stops there, would leave a zone at price 0 that never
// said so: the last payment therefore also stores "<name>_purchasePending", and a pending
// purchase is completed when the player leaves, enters again, or at the next start.

#include <cstdint>
#include <string>
#include <string_view>

#include "park/interactable_zone.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
}

namespace park {

class IPlayer;

class BuyingZone : public InteractableZone {
 public:
  static constexpr std::string_view kCurrentCostSuffix = "_currentCost";
  static constexpr std::string_view kPurchasePendingSuffix = "_purchasePending";
  static constexpr int32_t kDefaultCost = 500;
  static constexpr int32_t kFirstStep = 10;
  static constexpr int32_t kStepGrowth = 5;
  static constexpr double kPaymentInterval = 0.1;
  static constexpr float kFlyingBillScale = 0.4f;

  ph::Event<>& OnZonePurchased() { return _onZonePurchased; }
  ph::Event<>& OnCostChanged() { return _onCostChanged; }

  int32_t DefaultCost() const { return _defaultCost; }
  // Read from the store on every call; the full price while the key is absent.
  int32_t CurrentCost() const;
  bool ZonePurchased() const { return CurrentCost() <= 0; }
  // Bought, but the purchase not yet announced (see above).
  bool PurchasePending() const;
  // Where the bills fly and the tutorial points: the trigger volume's node.
  ph::Node* TriggerTransform() const;
  std::string CurrentCostKey() const;
  bool IsPaying() const { return _payingRoutine.IsRunning(); }

  void StartInteract(IPlayer& player) override;
  void StopInteract(IPlayer& player) override;

  // Scene wiring (the level builder or a test), before the first frame.
  void SetDefaultCost(int32_t cost) { _defaultCost = cost; }
  void SetUnlockedObj(ph::Ref<ph::Node> obj) { _unlockedObj = obj; }
  ph::Node* UnlockedObj() const { return _unlockedObj.Get(); }
  // The bill made for each payment step; its root node needs a Cash.
  void SetCashTemplate(ph::Template cashTemplate) { _cashTemplate = std::move(cashTemplate); }

 protected:
  void Start() override;

 private:
  ph::Routine Paying(ph::Ref<IPlayer> player);
  ph::Routine CompletePendingNextFrame();
  // One payment from the wallet into the price; false (nothing paid) when the take is refused.
  bool PayStep(IPlayer& player, int32_t payment);
  void CompletePurchase();
  void FlyBill(const glm::vec3& from);

  ph::Event<> _onZonePurchased;
  ph::Event<> _onCostChanged;
  int32_t _defaultCost = kDefaultCost;
  ph::Ref<ph::Node> _unlockedObj;
  ph::Template _cashTemplate;
  ph::RoutineHandle _payingRoutine;
};

}  // namespace park
