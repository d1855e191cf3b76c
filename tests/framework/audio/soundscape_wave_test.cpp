// The soundscape through the whole stack (services, groups, settings stored in a SQLite file)
// into OpenAL Soft's wave-file backend, which mixes in real time and writes what a speaker
// would have received. The ambience plays in the "Default" group, so a stored default volume
// of 0 leaves the music alone in the recording.
//
// OpenAL Soft reads its configuration once, at the first OpenAL call of the process: run as
// ctest does, one test to a process.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>
#include <variant>

#include "../../platform/audio/wave_recorder.h"
#include "audio_fixture.h"
#include "framework/audio/sfx_manager.h"
#include "framework/audio/soundscape.h"
#include "platform/audio/wav_reader.h"
#include "platform/store/sqlite_prefs_store.h"

namespace basalt::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stored setting: the mutes are integers, the volumes floats.
struct Stored {
  const char* key;
  std::variant<int, float> value;
};

struct Recording {
  std::vector<int16_t> samples;
  int rate = 0;
  bool played = false;  // both loops started

  // Root mean square and peak of the last `seconds`, in [0, 1].
  double Rms(double seconds) const {
    double sum = 0;
    const auto tail = Tail(seconds);
    for (int16_t s : tail) sum += (s / 32768.0) * (s / 32768.0);
    return tail.empty() ? 0 : std::sqrt(sum / tail.size());
  }
  double Peak(double seconds) const {
    int peak = 0;
    for (int16_t s : Tail(seconds)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
  }
  std::span<const int16_t> Tail(double seconds) const {
    const size_t n = std::min(samples.size(), static_cast<size_t>(seconds * rate));
    return std::span<const int16_t>(samples).last(n);
  }
};

template <class T>
void Make(ph::Engine& engine) {
  engine.CreateNode(T::kServiceName).template AddComponent<T>();
}

// A fresh engine on the stored settings, as the boot makes it; the soundscape plays until both
// loops have played `seconds` (and, with `effect`, a sound effect plays at the start).
// Closing the engine closes the device, which finishes the file.
Recording Record(const fs::path& recording, std::initializer_list<Stored> stored, double seconds,
                 bool effect = false) {
  const fs::path dataDir = recording.parent_path() / "data";
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  {
    ph::SqlitePrefsStore store(dataDir);
    for (const Stored& s : stored) {
      if (const int* flag = std::get_if<int>(&s.value))
        store.SetInt(s.key, *flag);
      else
        store.SetFloat(s.key, std::get<float>(s.value));
    }
  }
  Recording out;
  {
    ph::Engine engine;
    PrefsBackend::Set(std::make_unique<ph::SqlitePrefsStore>(dataDir));
    BasaltSettings::SetAssetsDir(PARKHAND_SOURCE_DIR "/assets");
    RegisterJsonClientTemplates(engine);
    Make<JsonManager>(engine);
    Make<DataManager>(engine);
    Make<AudioGroupManager>(engine);
    Make<AudioSettingsManager>(engine);
    Make<AudioStreamManager>(engine);
    EXPECT_FALSE(AudioOutput::Of(engine).IsSilent()) << "the wave backend did not open";
    auto& soundscape = engine.CreateNode("Soundscape").AddComponent<Soundscape>();
    if (effect) SfxManager::Instance().Play(SfxType::TakeMoney);

    const auto limit = Clock::now() + std::chrono::seconds(30);
    std::optional<Clock::time_point> started;
    auto last = Clock::now();
    const auto playedEnough = [&] {
      return started && Clock::now() - *started > std::chrono::duration<double>(seconds);
    };
    while (Clock::now() < limit && !playedEnough()) {
      std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
      const auto now = Clock::now();
      engine.Step(std::chrono::duration<double>(now - last).count());
      last = now;
      if (!started && soundscape.Music() && soundscape.Ambience()) started = now;
    }
    out.played = started.has_value();
  }
  auto clip = ph::LoadWav(recording);
  EXPECT_TRUE(clip) << "no recording at " << recording;
  if (clip) {
    out.samples.assign(clip->Samples().begin(), clip->Samples().end());
    out.rate = clip->SampleRate();
  }
  return out;
}

class SoundscapeWaveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gRecording = ph::test::ConfigureWaveRecorder("mono"); }
  static void TearDownTestSuite() { fs::remove_all(gRecording.parent_path()); }
  static fs::path gRecording;
};
fs::path SoundscapeWaveTest::gRecording;

TEST_F(SoundscapeWaveTest, TheMusicIsHeardAtItsLevelAndAStoredMusicMuteSilencesIt) {
  // The music alone (the effects' group, and with it the ambience, at volume 0), past its
  // fade-in: the clip's level (-25 dB) at the soundscape's music volume, through a mono mix at
  // unit gain.
  const Recording heard =
      Record(gRecording, {{"AudioDefaultVolume", 0.0f}}, Soundscape::kFadeInSeconds + 0.6);
  ASSERT_TRUE(heard.played);
  const double rmsDb = 20 * std::log10(heard.Rms(0.5));
  std::cout << "music alone: rms " << rmsDb << " dB, peak " << heard.Peak(0.5)
            << " over the last 0.5 s\n";
  EXPECT_GT(rmsDb, -33);
  EXPECT_LT(rmsDb, -22);
  EXPECT_LT(heard.Peak(0.5), 0.3);

  // The same with the music mute stored: not a sample of it reaches the speaker.
  const Recording muted =
      Record(gRecording, {{"AudioDefaultVolume", 0.0f}, {"AudioMusicMuted", 1}}, 0.5);
  ASSERT_TRUE(muted.played);
  ASSERT_FALSE(muted.samples.empty());
  EXPECT_EQ(muted.Peak(1e9), 0.0);

  // A stored music mute leaves the effects' group alone: a sound effect and the ambience play.
  const Recording effects = Record(gRecording, {{"AudioMusicMuted", 1}}, 0.5, /*effect=*/true);
  ASSERT_TRUE(effects.played);
  std::cout << "music muted, effects on: peak " << effects.Peak(1e9) << ", last 0.3 s rms "
            << effects.Rms(0.3) << "\n";
  EXPECT_GT(effects.Peak(1e9), 0.1);
  EXPECT_GT(effects.Rms(0.3), 0.0) << "the ambience should be coming in";
}

}  // namespace
}  // namespace basalt::test
