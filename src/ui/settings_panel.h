#pragma once
// SettingsPanel: the settings bar that a press on the gear unfolds and folds again. The bar's
// horizontal scale is tweened between 0 (folded) and 1; while it moves, its canvas group
// takes no presses. Each time the panel is enabled the bar starts folded. A new fold or
// unfold does not stop a running one: the one started last decides the final scale.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph::ui {
class HorizontalLayoutGroup;
class CanvasGroup;
}  // namespace ph::ui

namespace ui {

class SettingsPanel : public ph::Component {
 public:
  static constexpr float kDefaultOpenDuration = 0.25f;

  void OpenClosePanel();
  void Show();
  void Hide();

  bool IsOpen() const { return _isOpen; }
  const ph::Tween& ScaleTween() const { return _scaleTween; }
  void SetHorizontalLayout(ph::ui::HorizontalLayoutGroup& layout);
  void SetCanvasGroup(ph::ui::CanvasGroup& group);
  void SetOpenDuration(float seconds) { _openDuration = seconds; }
  void SetEase(ph::Ease ease) { _ease = ease; }

 protected:
  void OnEnable() override;

 private:
  void ScaleTo(float horizontalScale);

  ph::Ref<ph::ui::HorizontalLayoutGroup> _horizontalLayout;
  ph::Ref<ph::ui::CanvasGroup> _canvasGroup;
  float _openDuration = kDefaultOpenDuration;
  ph::Ease _ease = ph::Ease::InQuad;
  ph::Tween _scaleTween;
  bool _isOpen = false;
};

}  // namespace ui
