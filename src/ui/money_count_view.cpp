/*
 * Shows the wallet's balance as abbreviated text and animates on its two events. Start draws the
 * balance once and then subscribes, so later redraws come from the change event alone. The icon
 * pulse and the refused-payment flash use separate tweens, so either can restart without cutting
 * the other short.
 */
#include "ui/money_count_view.h"

#include "park/int_extensions.h"
#include "park/level_manager.h"
#include "park/money_observer.h"
#include "platform/core/log.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace ui {

void MoneyCountView::Start() {
  // Read before any flash can run, so the colour kept as normal is never a half-red one.
  if (_countDisplay) _bgDefaultColor = _countDisplay->Color();
  park::LevelManager* level = park::LevelManager::Instance();
  if (!level) {
    ph::log::Error(GetNode().Name() +
                   ": no LevelManager in the scene, the money counter stays blank");
    return;
  }
  ShowMoney();
  park::MoneyObserver& wallet = level->MoneyObserver();
  _moneyChanged = wallet.OnMoneyCountChanged().Subscribe([this] { OnMoneyCountChanged(); });
  _failedTake = wallet.OnFailedTakeMoney().Subscribe([this] { OnFailedTakeMoney(); });
}

void MoneyCountView::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_iconScaleTweener);
  ph::TweenExtensions::KillIfActiveOrPlaying(_bgColorTweener);
}

void MoneyCountView::ShowMoney() {
  // The wallet is asked for on every use: it is the scene's, not ours.
  park::LevelManager* level = park::LevelManager::Instance();
  if (!level || !_countDisplay) return;
  _countDisplay->SetText(
      park::IntExtensions::ToStringWithAbbreviations(level->MoneyObserver().Money()));
}

void MoneyCountView::OnMoneyCountChanged() {
  // A pulse cut short leaves the icon partly enlarged; the new one starts from scale 1 again, so
  // quick changes do not add up.
  ph::TweenExtensions::KillIfActiveOrPlaying(_iconScaleTweener);
  if (_moneyIcon) {
    _iconScaleTweener = ph::ScaleTo(*_moneyIcon, kPulseScale, kPulseDuration);
    _iconScaleTweener.From(glm::vec3(1.0f))
        .SetEase(ph::Ease::Linear)
        .SetLoops(2, ph::LoopType::Yoyo);
  }
  ShowMoney();
}

void MoneyCountView::OnFailedTakeMoney() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_bgColorTweener);
  ph::ui::Text* text = _countDisplay.Get();
  if (!text) return;

  _bgColorTweener = ph::CreateSequence(GetEngine());
  // Two loops of 0.1 s make the pulse 0.2 s long, so each of the four colour loops below takes
  // 0.05 s. The pulse must be appended before the duration is read.
  ph::Tween pulse = ph::ScaleTo(text->GetNode(), kPulseScale, kPulseDuration);
  pulse.From(glm::vec3(1.0f)).SetLoops(2, ph::LoopType::Yoyo);
  _bgColorTweener.Append(pulse);

  // A quarter of the whole sequence, four times there and back: red twice, and back to the
  // normal colour exactly as the pulse ends.
  const float flash = _bgColorTweener.Duration() / 4.0f;
  ph::Ref<ph::ui::Text> textRef(text);
  ph::Tween color = ph::ColorTo([textRef] { return textRef ? textRef->Color() : glm::vec4(1.0f); },
                                [textRef](glm::vec4 c) {
                                  if (textRef) textRef->SetColor(c);
                                },
                                _noMoneyWarningColor, flash, textRef);
  // Starts from the stored colour, not the current one, which a killed flash may have left
  // reddish.
  color.From(_bgDefaultColor).SetLoops(4, ph::LoopType::Yoyo);
  _bgColorTweener.Insert(0.0f, color);
}

}  // namespace ui
