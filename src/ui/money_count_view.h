#pragma once
// MoneyCountView: the wallet's balance at the top of the screen. The coin pulses on every change
// of the balance; a refused payment pulses the amount and flashes it red twice.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace ph::ui {
class Text;
}

namespace ui {

class MoneyCountView : public ph::Component {
 public:
  static constexpr glm::vec4 kDefaultWarningColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseDuration = 0.1f;

  // Scene wiring.
  void SetMoneyIcon(ph::Ref<ph::Node> icon) { _moneyIcon = icon; }
  void SetCountDisplay(ph::Ref<ph::ui::Text> text) { _countDisplay = text; }
  void SetNoMoneyWarningColor(const glm::vec4& color) { _noMoneyWarningColor = color; }

  ph::ui::Text* CountDisplay() const { return _countDisplay.Get(); }
  const glm::vec4& BgDefaultColor() const { return _bgDefaultColor; }
  const ph::Tween& IconScaleTweener() const { return _iconScaleTweener; }
  const ph::Sequence& BgColorTweener() const { return _bgColorTweener; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowMoney();
  void OnMoneyCountChanged();
  void OnFailedTakeMoney();

  ph::Ref<ph::Node> _moneyIcon;
  ph::Ref<ph::ui::Text> _countDisplay;
  glm::vec4 _noMoneyWarningColor = kDefaultWarningColor;
  ph::Tween _iconScaleTweener;
  ph::Sequence _bgColorTweener;
  glm::vec4 _bgDefaultColor{1.0f};
  // Dropped with the view, so a wallet that outlives it never calls into a gone counter.
  ph::Subscription _moneyChanged;
  ph::Subscription _failedTake;
};

}  // namespace ui
