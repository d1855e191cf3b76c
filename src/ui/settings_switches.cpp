/*
 * Reads and changes the sound, vibration and music settings. A change of sound or vibration is
 * tried through the HUD toggle first, so that switch and setting move together, and is made
 * directly if the setting has not followed. Music has no such detour and is set on its group.
 * Audio is stored as mute flags, so sound and music are inverted here, while vibration is not.
 */
#include "ui/settings_switches.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/toggle.h"
#include "ui/sound_toggle_button.h"
#include "ui/taptic_toggle_button.h"

namespace ui {

namespace {

// Sets the HUD toggle to `isOn` once it listens (its press handler then changes the setting).
template <class ToggleButton>
void SetThroughHudToggle(ph::Engine& engine, bool isOn) {
  ToggleButton* button = engine.FindComponent<ToggleButton>(true);
  ph::ui::Toggle* toggle = button ? button->GetToggle() : nullptr;
  // Before its button has started, moving the toggle would not change the setting, so the toggle
  // is left alone and the caller's direct change takes over.
  if (toggle && button->HasStarted()) toggle->SetIsOn(isOn);
}

}  // namespace

std::optional<SwitchStates> CurrentSwitches() {
  const auto* audio = basalt::AudioSettingsManager::StoredInstance();
  const auto* groups = basalt::AudioGroupManager::StoredInstance();
  const auto* vibro = basalt::VibroManager::StoredInstance();
  const basalt::IAudioGroup* music = groups ? groups->MusicGroup() : nullptr;
  // One missing manager or music group gives no answer at all rather than a partial one.
  if (!audio || !music || !vibro) return std::nullopt;
  return SwitchStates{.sound = !audio->Settings().Mute(),
                      .vibration = vibro->Enabled(),
                      .music = !music->Settings().Mute()};
}

bool SoundOn() {
  return !basalt::AudioSettingsManager::Instance().Settings().Mute();
}

bool VibrationOn() {
  return basalt::VibroManager::Instance().Enabled();
}

// Without a music group the music counts as on.
bool MusicOn() {
  const basalt::IAudioGroup* music = basalt::AudioGroupManager::Instance().MusicGroup();
  return !(music && music->Settings().Mute());
}

void SetSoundOn(ph::Engine& engine, bool on) {
  if (SoundOn() == on) return;
  // The sound toggle is on while the sound is off.
  SetThroughHudToggle<SoundToggleButton>(engine, !on);
  // Before the toggle listens (or had it stood wrong) the setting is changed here.
  if (SoundOn() != on)
    basalt::AudioContainerExtensions::SetMute(&basalt::AudioSettingsManager::Instance(), !on);
}

void SetVibrationOn(ph::Engine& engine, bool on) {
  if (VibrationOn() == on) return;
  SetThroughHudToggle<TapticToggleButton>(engine, on);
  if (VibrationOn() != on) basalt::VibroManager::Instance().SetEnabled(on);
}

void SetMusicOn(bool on) {
  basalt::IAudioGroup* music = basalt::AudioGroupManager::Instance().MusicGroup();
  // Mute equal to `on` is the case that needs a change: muted but wanted on, or unmuted but wanted
  // off.
  if (music && music->Settings().Mute() == on)
    basalt::AudioContainerExtensions::SetMute(music, !on);
}

}  // namespace ui
