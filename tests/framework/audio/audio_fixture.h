#pragma once
// A headless engine with the audio services made as the boot makes them, on a silent device
// (playback follows the frame clock) and a fresh in-memory store.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_output.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/audio/sfx_settings.h"
#include "framework/basalt_settings.h"
#include "framework/data/data_manager.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/store/memory_prefs_store.h"

namespace basalt::test {

constexpr double kFrame = 1.0 / 60;

// A 440 Hz tone at half scale, `seconds` long.
inline ph::AudioClip Tone(std::string name, double seconds) {
  const int rate = 8000;
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / rate));
  return ph::AudioClip::FromFloat(std::move(name), rate, samples);
}

class AudioFixture : public ::testing::Test {
 protected:
  AudioFixture() {
    AudioOutput::SetDeviceOptions({.silent = true});
    BasaltSettings settings;
    settings.json.client = "LibraryJsonClient";
    BasaltSettings::Use(settings);
    RegisterJsonClientTemplates(engine);
    ph::Random::Seed(20240601);
  }

  // The services in boot order, each on its own object named after it.
  void Boot() {
    Make<JsonManager>();
    Make<DataManager>();
    Make<AudioGroupManager>();
    Make<AudioSettingsManager>();
    Make<AudioStreamManager>();
  }
  template <class T>
  T& Make() {
    return engine.CreateNode(T::kServiceName).template AddComponent<T>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Frames until `done` holds (at most `limit`), or -1.
  template <class Pred>
  int StepUntil(Pred done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      engine.Step(kFrame);
      if (done()) return i;
    }
    return -1;
  }

  ph::IPrefsStore& Store() { return PrefsBackend::Get(); }
  AudioGroupManager& Groups() { return *AudioGroupManager::StoredInstance(); }
  AudioGroup& DefaultGroup() { return *dynamic_cast<AudioGroup*>(Groups().DefaultGroup()); }
  AudioGroup& MusicGroup() { return *dynamic_cast<AudioGroup*>(Groups().MusicGroup()); }
  AudioSettingsManager& Settings() { return *AudioSettingsManager::StoredInstance(); }
  AudioSettingsLayer& Master() {
    return const_cast<AudioSettingsLayer&>(
        dynamic_cast<const AudioSettingsLayer&>(Settings().Settings()));
  }
  Pool& StreamPool() { return *AudioStreamManager::StoredInstance()->StreamPool(); }

  static AudioStream& AsStream(IAudioStream* s) { return *dynamic_cast<AudioStream*>(s); }
  static const ph::AudioSource& SourceOf(IAudioStream* s) { return s->Source()->Source(); }

  ph::Engine engine;
};

}  // namespace basalt::test
