#pragma once
// UpgradePanel: the panel at the bottom of the screen that an upgrade station opens. It slides
// up ("OutBack", 0.3 s) with one button per upgrade of the building and takes presses only
// once it is up; closing makes it deaf at once and slides it below the screen.

#include <glm/glm.hpp>

#include "park/i_upgrade_ui.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph::ui {
class CanvasGroup;
class RectTransform;
}  // namespace ph::ui

namespace ui {

class ButtonUpgrade;

class UpgradePanel : public park::IUpgradePanel {
 public:
  static constexpr float kSlideDuration = 0.3f;
  static constexpr float kClosedY = -1000.0f;

  void Open(park::UpgradeInfo& first, park::UpgradeInfo& second) override;
  void Close() override;
  // Open or opening (from Open to the next Close).
  bool IsShowing() const { return _showing; }

  // Presses button 0 or 1 as a click would (the keys and the gamepad's face buttons); only
  // while the panel takes presses.
  void PressButton(int index);
  bool IsInteractable() const;

  ButtonUpgrade* FirstButton() const { return _firstButton.Get(); }
  ButtonUpgrade* SecondButton() const { return _secondButton.Get(); }
  const glm::vec3& DefaultPos() const { return _defaultPos; }
  const glm::vec3& ClosePos() const { return _closePos; }

  // Scene wiring.
  ph::Ref<ButtonUpgrade> _firstButton;
  ph::Ref<ButtonUpgrade> _secondButton;

 protected:
  void Awake() override;

 private:
  void SlideTo(const glm::vec3& pos, bool opening);

  ph::Ref<ph::ui::RectTransform> _rectTransform;
  ph::Ref<ph::ui::CanvasGroup> _canvasGroup;
  ph::Tween _moveTweener;
  glm::vec3 _defaultPos{0.0f};
  glm::vec3 _closePos{0.0f, kClosedY, 0.0f};
  bool _showing = false;
};

}  // namespace ui
