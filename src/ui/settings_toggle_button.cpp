/*
 * Takes the stored state into the toggle once, then sends each value change to the subclass's
 * OnClick; without a toggle, Start does neither.
 */
#include "ui/settings_toggle_button.h"

#include "platform/core/node.h"
#include "platform/ui/toggle.h"
#include "ui/image_sprite_toggle.h"

namespace ui {

void SettingsToggleButton::Awake() {
  _imageSpriteToggle = ph::Ref<ImageSpriteToggle>(GetNode().GetComponent<ImageSpriteToggle>());
  _toggle = ph::Ref<ph::ui::Toggle>(GetNode().GetComponent<ph::ui::Toggle>());
}

void SettingsToggleButton::Start() {
  ph::ui::Toggle* toggle = _toggle.Get();
  if (!toggle) return;
  toggle->SetIsOn(StoredIsOn());
  _valueChanged = toggle->OnValueChanged().Subscribe([this](bool on) { OnClick(on); });
  // The subscription came after SetIsOn, so OnClick has not set the icon yet.
  UpdateImage(ImageEnabled(toggle->IsOn()));
}

void SettingsToggleButton::UpdateImage(bool enabled) {
  if (auto* image = _imageSpriteToggle.Get()) image->Toggle(enabled);
}

}  // namespace ui
