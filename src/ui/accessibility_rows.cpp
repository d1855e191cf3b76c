/*
 * Adds three rows to the pause menu, each a label with one callback that returns the current text
 * and others that change the setting. The callbacks fetch the settings or the overlay each time
 * they run, so a row's text also reflects changes made elsewhere. Afterwards the menu's canvas is
 * made to follow the UI scale.
 */
#include "ui/accessibility_rows.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/accessibility_settings.h"
#include "ui/flow_overlay.h"
#include "ui/pause_menu.h"
#include "ui/ui_scale_follower.h"

namespace ui {

// The callbacks keep `engine` by reference, so it must outlive the menu's rows.
void AddAccessibilityRows(PauseMenu& menu, ph::Engine& engine) {
  menu.AddSettingsRow(
      {"UI scale",
       [&engine] { return fmt::format("{} %", AccessibilitySettings::Of(engine).ScalePercent()); },
       {},
       [&engine](int steps) { AccessibilitySettings::Of(engine).StepScale(steps); }});
  menu.AddSettingsRow(
      {"High contrast",
       [&engine] { return AccessibilitySettings::Of(engine).HighContrast() ? "On" : "Off"; },
       [&engine] {
         auto& s = AccessibilitySettings::Of(engine);
         s.SetHighContrast(!s.HighContrast());
       }});
  menu.AddSettingsRow({"Flow overlay",
                       [&engine] {
                         // With no overlay in the scene the row reads "Off", and switching it does
                         // nothing.
                         const auto* overlay = engine.FindComponent<FlowOverlay>(true);
                         return overlay && overlay->IsShown() ? "On" : "Off";
                       },
                       [&engine] {
                         if (auto* overlay = engine.FindComponent<FlowOverlay>(true))
                           overlay->Toggle();
                       }});
  // The menu is a panel like the others: it grows with the UI, as far as it fits the screen.
  if (auto* canvas = menu.GetNode().GetComponentInParent<ph::ui::Canvas>()) {
    ph::Node& root = canvas->GetNode();
    auto* follower = root.GetComponent<UiScaleFollower>();
    // A follower already on the canvas is reused, so a second one is not stacked on it. A canvas
    // without a "Panel" child still gets the follower, only without the limit that keeps the panel
    // inside.
    if (!follower) follower = &root.AddComponent<UiScaleFollower>();
    if (ph::Node* panel = root.FindChild("Panel"))
      follower->KeepInside(
          ph::Ref<ph::ui::RectTransform>(panel->GetComponent<ph::ui::RectTransform>()));
  }
}

}  // namespace ui
