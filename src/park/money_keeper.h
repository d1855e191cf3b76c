#pragma once
// MoneyKeeper: the money pile beside a ride. Each leaving rider pays into it, and a bill flies
// onto the heap; the heap of bills grows with the amount. Stepping on the pile moves the whole
// amount into the wallet at once and the bills fly to the player. The amount lives only in
// the preference store, under the pile's node name + "_money", so it survives a restart (and
// two piles of one name share it).
//
// Every payment into a pile also counts under "MoneyEarned" (all piles together), in the same
// transaction, so the wallet plus every pile plus what was spent always equals it: the kill
// harness (scripts/kill_harness) checks that no money is ever created or lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "park/interactable_zone.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph {
class Node;
namespace ui {
class Text;
}
}  // namespace ph

namespace park {

class Cash;
class IPlayer;

class MoneyKeeper : public InteractableZone {
 public:
  static constexpr std::string_view kMoneyKeySuffix = "_money";
  static constexpr std::string_view kMoneyEarnedKey = "MoneyEarned";
  static constexpr int kDefaultMoneyCountForMaxVisualFill = 1000;

  // The stored amount (0 when absent).
  int32_t Money() const;
  std::string MoneyKey() const;

  // Adds `count` and flies a new bill from `startPos` onto the pile. The amount stops at the
  // largest 32-bit value instead of wrapping.
  void AddMoney(int32_t count, const glm::vec3& startPos);
  // Adds `count` without a flying bill.
  void AddMoney(int32_t count);

  // Collects: the whole amount into the wallet (MoneyObserver::CollectFrom: what a nearly
  // full wallet cannot take stays on the pile), the shown bills fly to the player. Once per
  // entry; money arriving while the player stays waits for the next entry.
  void StartInteract(IPlayer& player) override;
  void StopInteract(IPlayer& player) override;

  // How many bills of the heap the current amount shows.
  int VisibleCashCount() const;
  const std::vector<ph::Ref<Cash>>& CashModels() const { return _cashModels; }
  ph::Tween ScaleBorderTweener() const { return _scaleBorderTweener; }

  // Scene wiring (the level builder or a test), before the first frame.
  void SetMoneyCountForMaxVisualFill(int count) { _moneyCountForMaxVisualFill = count; }
  // The bill made for each payment; its root node needs a Cash.
  void SetCashTemplate(ph::Template cashTemplate) { _cashTemplate = std::move(cashTemplate); }
  // The heap's bills, in the order in which they appear.
  void SetCashModels(std::vector<ph::Ref<Cash>> models) { _cashModels = std::move(models); }
  void SetMoneyCountDisplay(ph::Ref<ph::ui::Text> text) { _moneyCountDisplay = text; }
  void SetBorder(ph::Ref<ph::Node> border) { _border = border; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetMoney(int32_t value);
  void UpdateVisualFill();
  void SetDisplayText(int32_t money);

  int _moneyCountForMaxVisualFill = kDefaultMoneyCountForMaxVisualFill;
  ph::Template _cashTemplate;
  std::vector<ph::Ref<Cash>> _cashModels;
  ph::Ref<ph::ui::Text> _moneyCountDisplay;
  ph::Ref<ph::Node> _border;
  ph::Tween _scaleBorderTweener;
};

}  // namespace park
