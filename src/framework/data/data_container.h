#pragma once
// DataContainer: one typed property per built-in stored value, always through the open
// manager. No cache: each getter reads the store, each setter writes it at once, and reading
// a value that was never written gives its default without writing anything.

#include "framework/data/prefs_key_type.h"

namespace basalt {

class IDataManager;
class IPrefsManager;

class DataContainer {
 public:
  static constexpr float kDefaultVolume = 1.0f;
  static constexpr bool kDefaultMuted = false;
  static constexpr bool kDefaultVibroEnabled = true;
  static constexpr bool kDefaultTutorialComplete = false;

  explicit DataContainer(IDataManager& dataManager) : _dataManager(dataManager) {}

  float AudioMasterVolume() const { return Volume(PrefsKeyType::AudioMasterVolume); }
  void SetAudioMasterVolume(float value) { SetVolume(PrefsKeyType::AudioMasterVolume, value); }
  float AudioMusicVolume() const { return Volume(PrefsKeyType::AudioMusicVolume); }
  void SetAudioMusicVolume(float value) { SetVolume(PrefsKeyType::AudioMusicVolume, value); }
  float AudioDefaultVolume() const { return Volume(PrefsKeyType::AudioDefaultVolume); }
  void SetAudioDefaultVolume(float value) { SetVolume(PrefsKeyType::AudioDefaultVolume, value); }

  bool AudioMasterMuted() const { return Flag(PrefsKeyType::AudioMasterMuted, kDefaultMuted); }
  void SetAudioMasterMuted(bool value) { SetFlag(PrefsKeyType::AudioMasterMuted, value); }
  bool AudioMusicMuted() const { return Flag(PrefsKeyType::AudioMusicMuted, kDefaultMuted); }
  void SetAudioMusicMuted(bool value) { SetFlag(PrefsKeyType::AudioMusicMuted, value); }
  bool AudioDefaultMuted() const { return Flag(PrefsKeyType::AudioDefaultMuted, kDefaultMuted); }
  void SetAudioDefaultMuted(bool value) { SetFlag(PrefsKeyType::AudioDefaultMuted, value); }

  bool VibroEnabled() const { return Flag(PrefsKeyType::VibroEnabled, kDefaultVibroEnabled); }
  void SetVibroEnabled(bool value) { SetFlag(PrefsKeyType::VibroEnabled, value); }
  bool TutorialComplete() const {
    return Flag(PrefsKeyType::TutorialComplete, kDefaultTutorialComplete);
  }
  void SetTutorialComplete(bool value) { SetFlag(PrefsKeyType::TutorialComplete, value); }

 private:
  IPrefsManager& Prefs() const;
  float Volume(PrefsKeyType key) const;
  void SetVolume(PrefsKeyType key, float value);
  // Any stored integer other than 0 is true; true is written as 1.
  bool Flag(PrefsKeyType key, bool defaultValue) const;
  void SetFlag(PrefsKeyType key, bool value);

  IDataManager& _dataManager;
};

}  // namespace basalt
