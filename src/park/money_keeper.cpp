#include "park/money_keeper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/audio/sfx_manager.h"
#include "framework/data/prefs_backend.h"
#include "framework/vibro/vibro_manager.h"
#include "park/cash.h"
#include "park/i_player.h"
#include "park/int_extensions.h"
#include "park/level_manager.h"
#include "park/money_observer.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace park {

namespace {
// Scale of a paid bill when it lands on the pile: smaller than the heap's own bills.
constexpr float kFlyingBillScale = 0.6f;
constexpr float kBorderPulseScale = 1.1f;
constexpr float kBorderPulseDuration = 0.1f;
}  // namespace

std::string MoneyKeeper::MoneyKey() const {
  return GetNode().Name() + std::string(kMoneyKeySuffix);
}

int32_t MoneyKeeper::Money() const {
  return basalt::PrefsBackend::Get().GetInt(MoneyKey(), 0);
}

void MoneyKeeper::SetMoney(int32_t value) {
  basalt::PrefsBackend::Get().SetInt(MoneyKey(), value);
}

void MoneyKeeper::Start() {
  // A pile that held money at the last exit grows its heap again, bill by bill.
  for (auto& cash : _cashModels)
    if (Cash* c = cash.Get()) c->GetNode().SetActive(false);
  UpdateVisualFill();
}

void MoneyKeeper::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleBorderTweener);
}

void MoneyKeeper::AddMoney(int32_t count, const glm::vec3& startPos) {
  if (_cashTemplate.build || !_cashTemplate.name.empty()) {
    ph::Node& bill =
        GetEngine().Instantiate(_cashTemplate, startPos, ph::Random::Rotation(), &GetNode());
    if (Cash* cash = bill.GetComponent<Cash>()) {
      cash->ScaleTo(glm::vec3(kFlyingBillScale));
      cash->LocaleRotateTo(glm::vec3(0.0f));
      ph::Node* billNode = &bill;
      ph::Engine* engine = &GetEngine();
      cash->JumpTo(GetNode().Position()).OnComplete([engine, billNode] {
        engine->Destroy(*billNode);
      });
    } else {
      ph::log::Warning("Cash template '" + _cashTemplate.name + "' has no Cash on its root.");
      GetEngine().Destroy(bill);
    }
  }
  AddMoney(count);
}

void MoneyKeeper::AddMoney(int32_t count) {
  // Held at the largest (or smallest) 32-bit value rather than wrapping round.
  const int32_t before = Money();
  const int64_t sum = static_cast<int64_t>(before) + count;
  const int32_t after = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  ph::IPrefsStore& store = basalt::PrefsBackend::Get();
  ph::PrefsTransaction payment(store);
  SetMoney(after);
  const int64_t earned = static_cast<int64_t>(store.GetInt(kMoneyEarnedKey, 0)) + (after - before);
  store.SetInt(kMoneyEarnedKey, static_cast<int32_t>(std::clamp<int64_t>(
                                    earned, 0, std::numeric_limits<int32_t>::max())));
  payment.Commit();
  UpdateVisualFill();
}

int MoneyKeeper::VisibleCashCount() const {
  if (_moneyCountForMaxVisualFill == 0) return 0;
  const float fill = std::clamp(
      static_cast<float>(Money()) / static_cast<float>(_moneyCountForMaxVisualFill), 0.0f, 1.0f);
  return static_cast<int>(std::ceil(fill * static_cast<float>(_cashModels.size())));
}

void MoneyKeeper::UpdateVisualFill() {
  const int shown = VisibleCashCount();
  for (int i = 0; i < shown && i < static_cast<int>(_cashModels.size()); ++i) {
    Cash* cash = _cashModels[static_cast<size_t>(i)].Get();
    // A bill still flying to the player stays on until its flight ends.
    if (!cash || cash->GetNode().ActiveSelf()) continue;
    cash->GetNode().SetActive(true);
    cash->ResetTransformToDefault();
    cash->Show();
  }
  SetDisplayText(Money());
}

void MoneyKeeper::SetDisplayText(int32_t money) {
  if (auto* text = _moneyCountDisplay.Get())
    text->SetText(IntExtensions::ToStringWithAbbreviations(money));
}

void MoneyKeeper::StartInteract(IPlayer& player) {
  const int32_t money = Money();
  if (money <= 0) return;
  LevelManager* hub = LevelManager::Instance();
  if (!hub) {
    // Keep the money on the pile rather than lose it.
    ph::log::Error("MoneyKeeper '" + GetNode().Name() + "': no LevelManager to take the money.");
    return;
  }

  // One transaction: a kill can neither pay the pile out twice nor lose it. A full wallet
  // takes nothing and the pile keeps it all.
  if (hub->MoneyObserver().CollectFrom(MoneyKey()) == 0) return;
  SetDisplayText(Money());

  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleBorderTweener);
  if (ph::Node* border = _border.Get()) {
    border->SetLocalScale(glm::vec3(1.0f));
    _scaleBorderTweener = ph::ScaleTo(*border, glm::vec3(kBorderPulseScale), kBorderPulseDuration)
                              .SetLoops(2, ph::LoopType::Yoyo);
  }

  ph::Ref<ph::Node> target(player.GetNode());
  for (auto& model : _cashModels)
    if (Cash* cash = model.Get(); cash && cash->GetNode().ActiveSelf())
      cash->MoveToDynamicTarget(target, false);

  basalt::VibroManager::Instance().Call(basalt::VibroType::NotificationSuccess);
  basalt::SfxManager::Instance().Play(basalt::SfxType::TakeMoney);
}

void MoneyKeeper::StopInteract(IPlayer&) {}

}  // namespace park
