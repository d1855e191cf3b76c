#pragma once
// AudioSettingsManager: owns the master layer that every stream hears, and keeps the player's
// audio settings across runs. At its set-up it applies the stored master, "Music" and
// "Default" volume and mute (pitch and pause are never stored) and from then on writes each
// change of them to the store as it happens. It is the only place where audio settings touch
// storage.

#include "framework/audio/audio_settings_layer.h"
#include "framework/service.h"
#include "platform/core/event.h"

namespace basalt {

class IAudioSettingsManager : public IAudioSettingsContainer {};

class AudioSettingsManager : public Service<AudioSettingsManager, IAudioSettingsManager> {
 public:
  static constexpr const char* kServiceName = "AudioSettingsManager";

  const IAudioSettingsLayer& Settings() const override { return _settings; }

 protected:
  void SetUp() override;

 private:
  void OnMasterMuteChanged(bool mute);
  void OnMasterVolumeChanged(float volume);
  void OnMusicMuteChanged(bool mute);
  void OnMusicVolumeChanged(float volume);
  void OnDefaultMuteChanged(bool mute);
  void OnDefaultVolumeChanged(float volume);

  AudioSettingsLayer _settings;
  // The persisters' subscriptions, held for the run.
  ph::Subscription _masterMute, _masterVolume, _musicMute, _musicVolume, _defaultMute,
      _defaultVolume;
};

}  // namespace basalt
