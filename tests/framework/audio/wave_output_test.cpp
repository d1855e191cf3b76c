// One sound effect through the whole stack (sound-effect service, pool, layers, settings stored
// in a SQLite file) into OpenAL Soft's wave-file backend, which mixes in real time and writes
// what a speaker would have received.
//
// OpenAL Soft reads its configuration once, at the first OpenAL call of the process, so this
// must run before any real device is opened; every other test here uses the silent device,
// which makes no OpenAL call at all.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/play_sfx_check.h"
#include "platform/audio/wav_reader.h"
#include "platform/store/sqlite_prefs_store.h"

namespace basalt::test {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
  int result = -1;
  double seconds = 0;
  std::string out, err;
};

// A fresh engine, as the app has it: the store of the data folder, then the sound check, which
// makes the services it goes through; closing the engine closes the device and finishes the file.
CheckRun PlayThroughTheStack(const fs::path& dataDir, std::string_view kind, bool muteAfterwards) {
  CheckRun run;
  const auto start = std::chrono::steady_clock::now();
  {
    ph::Engine engine;  // its device: the system's output, which the test's config makes a file
    PrefsBackend::Set(std::make_unique<ph::SqlitePrefsStore>(dataDir));
    BasaltSettings::SetAssetsDir(PARKHAND_SOURCE_DIR "/assets");
    RegisterJsonClientTemplates(engine);
    std::ostringstream out, err;
    run.result = PlaySfxCheck(engine, kind, out, err);
    EXPECT_FALSE(AudioOutput::Of(engine).IsSilent()) << "the wave backend did not open";
    run.out = out.str();
    run.err = err.str();
    if (muteAfterwards) AudioContainerExtensions::SetMute(&AudioSettingsManager::Instance(), true);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// Largest magnitude of the recording, in [0, 1]; -1 if it cannot be read.
float Peak(const fs::path& recording) {
  auto clip = ph::LoadWav(recording);
  if (!clip) return -1;
  int peak = 0;
  for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak / 32768.0f;
}

// Seconds from the first to the last sample that is not silent: the sound's own length, which
// the mixer lays down sample by sample however busy the machine is.
double AudibleSeconds(const fs::path& recording) {
  auto clip = ph::LoadWav(recording);
  if (!clip) return -1;
  const auto samples = clip->Samples();
  const auto loud = [](int16_t s) { return s != 0; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return 0;
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return static_cast<double>(last - first) / clip->SampleRate();
}

// The seconds the check says the sound took to complete ("... in 0.61 s on ...").
double PlayedSeconds(const std::string& out) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex(R"( in ([0-9.e+-]+) s on )"))) return -1;
  return std::stod(match[1]);
}

TEST(WaveOutputTest, ASoundEffectIsHeardAndAStoredMasterMuteSilencesTheNextRun) {
  const fs::path dir =
      fs::temp_directory_path() / ("parkhand-sfx-wave-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path recording = dir / "mix.wav";
  // 16-bit without dither, so silence records as exact zeros.
  std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\nchannels=mono\n"
                                        "sample-type=int16\ndither=false\n[wave]\nfile="
                                     << recording.string() << "\n";
  setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");

  const CheckRun heard = PlayThroughTheStack(dir / "data", "TakeMoney", /*muteAfterwards=*/true);
  EXPECT_EQ(heard.result, 0) << heard.err;
  const float heardPeak = Peak(recording);
  fs::copy_file(recording, dir / "heard.wav");
  std::cout << heard.out << "audible run: peak " << heardPeak << " in " << heard.seconds << " s\n";
  EXPECT_GT(heardPeak, 0.1f);

  ph::SqlitePrefsStore stored(dir / "data");
  EXPECT_EQ(stored.GetInt("AudioMasterMuted", 0), 1);

  const CheckRun muted = PlayThroughTheStack(dir / "data", "TakeMoney", false);
  EXPECT_EQ(muted.result, 0) << muted.err;
  EXPECT_NE(muted.out.find("muted by the stored master setting"), std::string::npos);
  const float mutedPeak = Peak(recording);
  std::cout << muted.out << "muted run: peak " << mutedPeak << " in " << muted.seconds << " s\n";
  EXPECT_EQ(mutedPeak, 0.0f);
  // Muted, it still plays out (a skipped sound would complete in its first frame). Only the
  // low side is bounded: a busy machine stretches a run's frames, never the sound, so the
  // wall time of a whole run (engine, save and device included) is no measure of it.
  const double length = AudibleSeconds(dir / "heard.wav");
  std::cout << "the sound's own length: " << length << " s\n";
  EXPECT_GT(length, 0.2);
  EXPECT_GT(PlayedSeconds(heard.out), length - 0.1) << heard.out;
  EXPECT_GT(PlayedSeconds(muted.out), length - 0.1) << muted.out;

  fs::remove_all(dir);
}

}  // namespace
}  // namespace basalt::test
