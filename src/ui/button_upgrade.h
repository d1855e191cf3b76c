#pragma once
// ButtonUpgrade: one button of the upgrade panel. It shows an upgrade (icon, title,
// description, cost with a banknote, or "MAX LEVEL" / "MAX" at the top) and buys its next
// level when pressed: the wallet pays the cost, the stored level rises by one.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace ph

namespace park {
class UpgradeInfo;
}

namespace ui {

class ButtonUpgrade : public ph::Component {
 public:
  static constexpr const char* kMaxLevelDescription = "MAX LEVEL";
  static constexpr const char* kMaxCost = "MAX";

  void Setup(park::UpgradeInfo& upgradeInfo);
  // The click action. Nothing at the top level or when the wallet refuses (the money counter
  // flashes then).
  void TryUpgrade();
  park::UpgradeInfo* CurrentUpgrade() const { return _currentUpgrade; }
  void Refresh();

  // Scene wiring.
  ph::Ref<ph::ui::Text> _nameDisplay;
  ph::Ref<ph::ui::Text> _descriptionDisplay;
  ph::Ref<ph::ui::Text> _costDisplay;
  ph::Ref<ph::ui::Image> _iconImage;
  ph::Ref<ph::Node> _banknoteImage;
  // Its click runs TryUpgrade (bound once before the first frame).
  ph::Ref<ph::ui::Button> _button;

 protected:
  void Start() override;

 private:
  park::UpgradeInfo* _currentUpgrade = nullptr;
  ph::Subscription _click;
};

}  // namespace ui
