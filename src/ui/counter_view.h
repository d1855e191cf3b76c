#pragma once
// CounterView: the "current/maximum" count floating above a crowd, the carried stack or a
// queue, with an icon beside it that each owner may replace. The park knows it as
// park::ICounterView.

#include <string>

#include "park/i_counter_view.h"
#include "platform/core/object.h"
#include "platform/ui/sprite.h"
#include "ui/above_target_display.h"

namespace ph::ui {
class Text;
class Image;
}  // namespace ph::ui

namespace ui {

class CounterView : public AboveTargetDisplay, public park::ICounterView {
 public:
  void Initialize(ph::Ref<ph::Node> target, bool destroyWithTarget) override {
    AboveTargetDisplay::Initialize(target, destroyWithTarget);
  }
  void Show() override { AboveTargetDisplay::Show(); }
  void Hide() override { AboveTargetDisplay::Hide(); }
  void SetActive(bool active) override;
  // "{0}/{1}" in plain decimal: UpdateText(3, 10) shows "3/10".
  void UpdateText(int currentCount, int maxCount) override;
  void UpdateIcon(ph::ui::SpritePtr icon) override;

  static std::string FormatCount(int currentCount, int maxCount);

  // Scene wiring (the template).
  void SetCountDisplay(ph::Ref<ph::ui::Text> text) { _countDisplay = text; }
  void SetIcon(ph::Ref<ph::ui::Image> icon) { _icon = icon; }
  ph::ui::Text* CountDisplay() const { return _countDisplay.Get(); }
  ph::ui::Image* Icon() const { return _icon.Get(); }

 private:
  ph::Ref<ph::ui::Text> _countDisplay;
  ph::Ref<ph::ui::Image> _icon;
};

}  // namespace ui
