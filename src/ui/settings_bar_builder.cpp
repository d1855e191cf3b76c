/*
 * Builds a gear button and, beside it, a bar with two icon toggles. AddIconToggle makes what the
 * toggles share, and the caller adds the component for the setting itself. One press on the gear
 * drives two components, SettingsPanel for the bar's scale and RotationToggleAnim for the gear's
 * turn, and each keeps its own state. The panel receives its layout and canvas group only after it
 * has been created, so the builder has to fold the bar itself.
 */
#include "ui/settings_bar_builder.h"

#include <string>

#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/toggle.h"
#include "ui/button_click_impact.h"
#include "ui/image_sprite_toggle.h"
#include "ui/rotation_toggle_anim.h"
#include "ui/settings_panel.h"
#include "ui/shadow_rotator.h"
#include "ui/sound_toggle_button.h"
#include "ui/taptic_toggle_button.h"

namespace ui {

namespace {

constexpr glm::vec4 kIconShadow{0.0f, 0.0f, 0.0f, 0.45f};
constexpr float kButtonSize = 96;

// An icon toggle of the bar: the on sprite shown first, the off sprite kept for the fade.
ph::Node& AddIconToggle(ph::Node& bar, const std::string& name, const std::string& onIcon,
                        const std::string& offIcon) {
  auto& rect = ph::ui::CreateElement(bar, name).SetSizeDelta({kButtonSize, kButtonSize});
  ph::Node& node = rect.GetNode();
  node.AddComponent<ph::ui::Image>(ph::ui::Icons::Get(onIcon)).SetPreserveAspect(true);
  node.AddComponent<ph::ui::ShadowEffect>(kIconShadow, glm::vec2(3, -5));
  node.AddComponent<ph::ui::Toggle>();
  node.AddComponent<ImageSpriteToggle>().SetOffSprite(ph::ui::Icons::Get(offIcon));
  return node;
}

}  // namespace

SettingsPanel& BuildSettingsBar(ph::Node& safeArea) {
  auto& root = ph::ui::CreateElement(safeArea, "Settings");
  root.Place({0, 1}, {0, 1}, {24, -24}, {kButtonSize * 4, kButtonSize + 16});

  // The bar unfolds from the gear's side: its pivot is on the left.
  auto& barRect = ph::ui::CreateElement(root.GetNode(), "SettingsBar");
  // Starts at the gear's centre, 48 in from the left, so that scaling the bar horizontally to 0
  // shrinks it to a line behind the gear.
  barRect.Place({0, 0.5f}, {0, 0.5f}, {kButtonSize * 0.5f, 0},
                {kButtonSize * 2.5f + 40, kButtonSize + 12});
  ph::Node& bar = barRect.GetNode();
  bar.AddComponent<ph::ui::Image>(glm::vec4(0.08f, 0.1f, 0.16f, 0.6f));
  auto& layout = bar.AddComponent<ph::ui::HorizontalLayoutGroup>();
  // The gear covers the first 48 of the bar; a left padding of 72 clears it with 24 to spare.
  layout.SetPadding({kButtonSize * 0.5f + 24, 16, 6, 6});
  layout.SetSpacing(20);
  layout.SetChildAlignment(ph::ui::TextAnchor::MiddleLeft);
  auto& group = bar.AddComponent<ph::ui::CanvasGroup>();
  AddIconToggle(bar, "SoundToggle", "speaker_on", "speaker_off").AddComponent<SoundToggleButton>();
  AddIconToggle(bar, "VibrationToggle", "vibration_on", "vibration_off")
      .AddComponent<TapticToggleButton>();

  // The gear draws over the bar's folded end; it turns a quarter each press, its shadow
  // keeping to the lower right.
  auto& gearRect = ph::ui::CreateElement(root.GetNode(), "SettingsButton");
  // The pivot is the gear's own centre, so turning does not shift it.
  gearRect.Place({0, 0.5f}, {0.5f, 0.5f}, {kButtonSize * 0.5f, 0}, {kButtonSize, kButtonSize});
  ph::Node& gear = gearRect.GetNode();
  gear.AddComponent<ph::ui::Image>(ph::ui::Icons::Get("gear")).SetPreserveAspect(true);
  gear.AddComponent<ph::ui::ShadowEffect>(kIconShadow, glm::vec2(3, -5));
  gear.AddComponent<ShadowRotator>();
  auto& button = gear.AddComponent<ph::ui::Button>();
  gear.AddComponent<ButtonClickImpact>();
  auto& rotation = gear.AddComponent<RotationToggleAnim>();
  // Equal to SettingsPanel's default open duration, so the gear and the bar take the same time;
  // change them together.
  rotation.SetDuration(0.25f);
  rotation.SetDefRotation({0, 0, 0});
  rotation.SetTargetRotation({0, 0, -90});

  auto& panel = root.GetNode().AddComponent<SettingsPanel>();
  panel.SetHorizontalLayout(layout);
  panel.SetCanvasGroup(group);
  // OnEnable ran before the bar was set: fold it now.
  bar.SetLocalScale({0, 1, 1});

  ph::Ref<SettingsPanel> panelRef(panel);
  ph::Ref<RotationToggleAnim> rotationRef(rotation);
  // Both components are looked up at each press, so the handler holds no bare pointer to either.
  button.OnClick()
      .Subscribe([panelRef, rotationRef] {
        if (auto* p = panelRef.Get()) p->OpenClosePanel();
        if (auto* r = rotationRef.Get()) r->Rotate();
      })
      .Release();
  return panel;
}

}  // namespace ui
