/*
 * Connects stored audio settings to three layers: the master's, owned here, and those of the
 * "Music" and "Default" groups. SetUp applies each stored value and then subscribes a handler to
 * it. From then on a change travels from the layer's event to one of the handlers, which passes it
 * to the data container.
 */
#include "framework/audio/audio_settings_manager.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/data/data_manager.h"

namespace basalt {
namespace {
// Looked up on each call, so a handler writes to the container the data manager holds at that
// moment.
DataContainer& Stored() {
  return DataManager::Instance().DataContainer();
}
}  // namespace

// Each value is applied before its persister listens, so applying what is stored writes
// nothing back.
void AudioSettingsManager::SetUp() {
  _settings.SetMute(Stored().AudioMasterMuted());
  // The token has to stay in a member: letting it go ends the subscription, and later changes
  // would not be stored.
  _masterMute = _settings.AddOnMute([this](bool v) { OnMasterMuteChanged(v); });
  // SetVolume raises even for an equal value, so a handler subscribed earlier would write the
  // stored volume straight back.
  _settings.SetVolume(Stored().AudioMasterVolume());
  _masterVolume = _settings.AddOnVolumeChanged([this](float v) { OnMasterVolumeChanged(v); });

  IAudioGroupManager& groups = AudioGroupManager::Instance();
  if (IAudioGroup* music = groups.MusicGroup()) {
    AudioContainerExtensions::SetMute(music, Stored().AudioMusicMuted());
    _musicMute = music->Settings().AddOnMute([this](bool v) { OnMusicMuteChanged(v); });
    AudioContainerExtensions::SetVolume(music, Stored().AudioMusicVolume());
    _musicVolume =
        music->Settings().AddOnVolumeChanged([this](float v) { OnMusicVolumeChanged(v); });
  }
  if (IAudioGroup* def = groups.DefaultGroup()) {
    AudioContainerExtensions::SetMute(def, Stored().AudioDefaultMuted());
    _defaultMute = def->Settings().AddOnMute([this](bool v) { OnDefaultMuteChanged(v); });
    AudioContainerExtensions::SetVolume(def, Stored().AudioDefaultVolume());
    _defaultVolume =
        def->Settings().AddOnVolumeChanged([this](float v) { OnDefaultVolumeChanged(v); });
  }
}

void AudioSettingsManager::OnMasterMuteChanged(bool mute) {
  Stored().SetAudioMasterMuted(mute);
}
// Runs for every raise, so a volume tween on the master layer calls this once per tween update.
void AudioSettingsManager::OnMasterVolumeChanged(float volume) {
  Stored().SetAudioMasterVolume(volume);
}
void AudioSettingsManager::OnMusicMuteChanged(bool mute) {
  Stored().SetAudioMusicMuted(mute);
}
void AudioSettingsManager::OnMusicVolumeChanged(float volume) {
  Stored().SetAudioMusicVolume(volume);
}
void AudioSettingsManager::OnDefaultMuteChanged(bool mute) {
  Stored().SetAudioDefaultMuted(mute);
}
void AudioSettingsManager::OnDefaultVolumeChanged(float volume) {
  Stored().SetAudioDefaultVolume(volume);
}

}  // namespace basalt
