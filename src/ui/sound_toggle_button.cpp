#include "ui/sound_toggle_button.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_settings_manager.h"
#include "platform/core/node.h"
#include "platform/ui/toggle.h"
#include "ui/image_sprite_toggle.h"

namespace ui {

namespace {
bool MasterMuted() {
  return basalt::AudioSettingsManager::Instance().Settings().Mute();
}
}  // namespace

void SoundToggleButton::Awake() {
  _imageSpriteToggle = ph::Ref<ImageSpriteToggle>(GetNode().GetComponent<ImageSpriteToggle>());
  _toggle = ph::Ref<ph::ui::Toggle>(GetNode().GetComponent<ph::ui::Toggle>());
}

void SoundToggleButton::Start() {
  ph::ui::Toggle* toggle = _toggle.Get();
  if (!toggle) return;
  // Set before subscribing, so taking the stored state is not taken for a press.
  toggle->SetIsOn(MasterMuted());
  _valueChanged = toggle->OnValueChanged().Subscribe([this](bool on) { OnClick(on); });
  UpdateImage(!toggle->IsOn());
}

void SoundToggleButton::OnClick(bool /*enabled*/) {
  basalt::IAudioSettingsManager& audio = basalt::AudioSettingsManager::Instance();
  basalt::AudioContainerExtensions::SetMute(&audio, !audio.Settings().Mute());
  UpdateImage(!MasterMuted());
}

void SoundToggleButton::UpdateImage(bool enabled) {
  if (auto* image = _imageSpriteToggle.Get()) image->Toggle(enabled);
}

}  // namespace ui
