/*
 * Flips the stored master mute on a press, ignoring the toggle's value, then reads the mute back
 * so that the icon shows what the service holds.
 */
#include "ui/sound_toggle_button.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_settings_manager.h"

namespace ui {

bool SoundToggleButton::StoredIsOn() const {
  return basalt::AudioSettingsManager::Instance().Settings().Mute();
}

void SoundToggleButton::OnClick(bool /*enabled*/) {
  basalt::IAudioSettingsManager& audio = basalt::AudioSettingsManager::Instance();
  basalt::AudioContainerExtensions::SetMute(&audio, !audio.Settings().Mute());
  UpdateImage(!StoredIsOn());
}

}  // namespace ui
