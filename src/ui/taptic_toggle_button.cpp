#include "ui/taptic_toggle_button.h"

#include "framework/vibro/vibro_manager.h"
#include "platform/core/node.h"
#include "platform/ui/toggle.h"
#include "ui/image_sprite_toggle.h"

namespace ui {

void TapticToggleButton::Awake() {
  _imageSpriteToggle = ph::Ref<ImageSpriteToggle>(GetNode().GetComponent<ImageSpriteToggle>());
  _toggle = ph::Ref<ph::ui::Toggle>(GetNode().GetComponent<ph::ui::Toggle>());
}

void TapticToggleButton::Start() {
  ph::ui::Toggle* toggle = _toggle.Get();
  if (!toggle) return;
  toggle->SetIsOn(basalt::VibroManager::Instance().Enabled());
  _valueChanged = toggle->OnValueChanged().Subscribe([this](bool on) { OnClick(on); });
  UpdateImage(toggle->IsOn());
}

void TapticToggleButton::OnClick(bool enabled) {
  basalt::IVibroManager& vibro = basalt::VibroManager::Instance();
  vibro.SetEnabled(enabled);
  UpdateImage(enabled);
  if (enabled) vibro.Call(basalt::VibroType::ImpactMedium);
}

void TapticToggleButton::UpdateImage(bool enabled) {
  if (auto* image = _imageSpriteToggle.Get()) image->Toggle(enabled);
}

}  // namespace ui
