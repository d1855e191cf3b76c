#include "ui/ui_scale_follower.h"

#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "ui/accessibility_settings.h"

namespace ui {

void UiScaleFollower::Awake() {
  _onChanged = AccessibilitySettings::Of(GetEngine()).OnChanged().Subscribe([this] { Apply(); });
  Apply();
}

void UiScaleFollower::Apply() {
  if (auto* canvas = GetNode().GetComponent<ph::ui::Canvas>())
    canvas->SetUserScale(AccessibilitySettings::Of(GetEngine()).Scale());
}

}  // namespace ui
