/*
 * Applies the player's UI scale to the canvas on creation, on each settings change and in every
 * late update, capped so that a named panel fits the screen.
 */
#include "ui/ui_scale_follower.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/accessibility_settings.h"

namespace ui {

void UiScaleFollower::Awake() {
  _onChanged = AccessibilitySettings::Of(GetEngine()).OnChanged().Subscribe([this] { Apply(); });
  Apply();
}

void UiScaleFollower::KeepInside(ph::Ref<ph::ui::RectTransform> panel) {
  _keepInside = panel;
  Apply();
}

void UiScaleFollower::Apply() {
  auto* canvas = GetNode().GetComponent<ph::ui::Canvas>();
  if (!canvas) return;
  float scale = AccessibilitySettings::Of(GetEngine()).Scale();
  if (const ph::ui::RectTransform* panel = _keepInside.Get()) {
    // Screen pixels per canvas unit at the layout's own size.
    const float base = canvas->ScaleFactor() / std::max(canvas->UserScale(), 1e-2f);
    const glm::vec2 size = glm::max(panel->SizeDelta(), glm::vec2(1.0f));
    // The largest scale at which each side fits. With base 2, a 600 x 800 panel takes 1200 x 1600
    // pixels; on a 1080 x 1920 screen the fit is 0.9 and 1.2, so the scale stops at 0.9.
    const glm::vec2 fit = canvas->ScreenSize() / (size * base);
    scale = std::min(scale, std::min(fit.x, fit.y));
  }
  canvas->SetUserScale(scale);
}

}  // namespace ui
