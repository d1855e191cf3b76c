#include "park/buying_zone.h"

#include <algorithm>

#include "framework/audio/sfx_manager.h"
#include "framework/data/prefs_backend.h"
#include "framework/vibro/vibro_manager.h"
#include "park/cash.h"
#include "park/i_player.h"
#include "park/level_manager.h"
#include "park/money_observer.h"
#include "park/movement_info.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/store/prefs_store.h"

namespace park {

std::string BuyingZone::CurrentCostKey() const {
  return GetNode().Name() + std::string(kCurrentCostSuffix);
}

int32_t BuyingZone::CurrentCost() const {
  return basalt::PrefsBackend::Get().GetInt(CurrentCostKey(), _defaultCost);
}

bool BuyingZone::PurchasePending() const {
  return basalt::PrefsBackend::Get().HasKey(GetNode().Name() + std::string(kPurchasePendingSuffix));
}

ph::Node* BuyingZone::TriggerTransform() const {
  return _triggerZone ? &_triggerZone->GetNode() : &GetNode();
}

void BuyingZone::Start() {
  if (ph::Node* obj = _unlockedObj.Get()) obj->SetActive(ZonePurchased());
  // A purchase cut short at the last run's end is announced once every listener of this
  // scene has subscribed (their Start runs in this frame too).
  if (PurchasePending()) StartRoutine(CompletePendingNextFrame());
}

ph::Routine BuyingZone::CompletePendingNextFrame() {
  co_await ph::NextFrame();
  if (PurchasePending()) CompletePurchase();
}

void BuyingZone::StartInteract(IPlayer& player) {
  if (PurchasePending()) {
    CompletePurchase();
    return;
  }
  if (CurrentCost() <= 0) return;
  StopRoutine(_payingRoutine);
  _payingRoutine = StartRoutine(Paying(ph::Ref<IPlayer>(player)));
}

void BuyingZone::StopInteract(IPlayer&) {
  StopRoutine(_payingRoutine);
  // Left inside the 0.1 s between the last payment and its announcement.
  if (PurchasePending()) CompletePurchase();
}

ph::Routine BuyingZone::Paying(ph::Ref<IPlayer> player) {
  // Walking through a zone pays nothing.
  co_await ph::WaitUntil([player] {
    if (!player) return true;
    const MovementInfo* movement = player->MovementInfo();
    return !movement || !movement->IsMoving();
  });
  LevelManager* hub = LevelManager::Instance();
  if (!hub) {
    ph::log::Error("BuyingZone '" + GetNode().Name() + "': no LevelManager to take money from.");
    co_return;
  }
  int32_t step = kFirstStep;
  while (true) {
    if (!player) co_return;
    const int32_t balance = hub->MoneyObserver().Money();
    const int32_t cost = CurrentCost();
    if (balance <= 0 || cost <= 0) {
      // Out of money: what was paid stays paid.
      if (cost > 0) co_return;
      CompletePurchase();
      co_return;
    }
    const int32_t payment = std::min({step, cost, balance});
    // A refused take (the store would not keep it) pays nothing; trying again every tenth of a
    // second would only repeat the error.
    if (!PayStep(*player, payment)) co_return;
    step = payment + kStepGrowth;
    _onCostChanged.Raise();
    co_await ph::WaitSeconds(kPaymentInterval);
  }
}

bool BuyingZone::PayStep(IPlayer& player, int32_t payment) {
  const int32_t rest = CurrentCost() - payment;
  const std::string pendingKey = GetNode().Name() + std::string(kPurchasePendingSuffix);
  // The price and the wallet move together: a kill in between can neither lose the payment
  // nor give it twice.
  const bool paid =
      LevelManager::Instance()->MoneyObserver().TryTakeMoney(payment, [&](ph::IPrefsStore& store) {
        store.SetInt(CurrentCostKey(), rest);
        if (rest <= 0) store.SetInt(pendingKey, 1);
      });
  if (!paid) {
    ph::log::Error("BuyingZone '" + GetNode().Name() + "': a payment of " +
                   std::to_string(payment) + " was refused; nothing was paid.");
    return false;
  }
  FlyBill(player.GetNode().Position());
  basalt::SfxManager::Instance().Play(basalt::SfxType::GiveMoney);
  basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactLight);
  return true;
}

void BuyingZone::FlyBill(const glm::vec3& from) {
  if (!_cashTemplate.build) return;
  const glm::vec3 start = from + glm::vec3(0, 2, 0) + ph::Random::InsideUnitSphere();
  ph::Node& bill = GetEngine().Instantiate(_cashTemplate, start, ph::Random::Rotation());
  Cash* cash = bill.GetComponent<Cash>();
  if (!cash) {
    ph::log::Warning("Cash template '" + _cashTemplate.name + "' has no Cash on its root.");
    GetEngine().Destroy(bill);
    return;
  }
  cash->ScaleTo(glm::vec3(kFlyingBillScale));
  ph::Engine* engine = &GetEngine();
  ph::Ref<ph::Node> billNode(bill);
  cash->JumpTo(TriggerTransform()->Position()).OnComplete([engine, billNode] {
    if (billNode) engine->Destroy(*billNode.Get());
  });
}

void BuyingZone::CompletePurchase() {
  basalt::PrefsBackend::Get().DeleteKey(GetNode().Name() + std::string(kPurchasePendingSuffix));
  if (ph::Node* obj = _unlockedObj.Get()) obj->SetActive(true);
  basalt::VibroManager::Instance().Call(basalt::VibroType::NotificationSuccess);
  basalt::SfxManager::Instance().Play(basalt::SfxType::BuyObject);
  _onZonePurchased.Raise();
}

}  // namespace park
