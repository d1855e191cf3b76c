// Plays through real OpenAL sources into OpenAL Soft's wave-file backend, which mixes in real
// time and writes what a speaker would have received. Clips are kept short for that reason.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "../wave_recorder.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/log.h"

namespace ph {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path gRecording;

class WaveRecordingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gRecording = test::ConfigureWaveRecorder("mono"); }
  static void TearDownTestSuite() { std::filesystem::remove_all(gRecording.parent_path()); }

  // 0.2 s of 440 Hz at -6 dBFS.
  static AudioClip Beep() {
    synth::Signal tone = synth::Tone(0.2, 440, 440);
    synth::Shape(tone, {.attack = 0.005, .decay = 10, .release = 0.01});
    synth::Normalize(tone, -6);
    return synth::ToClip("beep", tone);
  }

  // Waits (in real time) until the source is done; the seconds it took, or -1 on timeout.
  static double WaitUntilStopped(const AudioSource& source, double limit = 3) {
    const auto start = Clock::now();
    while (source.IsPlaying()) {
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (elapsed > limit) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  static float RecordedPeak() {
    auto recording = LoadWav(gRecording);
    if (!recording) return -1;
    int peak = 0;
    for (int16_t s : recording->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0f;
  }
};

TEST_F(WaveRecordingTest, TheRecordedMixFollowsVolumeAndMute) {
  struct Case {
    float volume;
    bool mute;
    float minPeak, maxPeak;
  };
  // The clip peaks at 0.501; a centred mono source reaches a mono output at unit gain.
  const Case cases[] = {{1, false, 0.45f, 0.55f}, {0.5f, false, 0.22f, 0.28f}, {1, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " mute " << c.mute);
    {
      AudioDevice device;
      ASSERT_FALSE(device.IsSilent()) << "the wave backend did not open";
      AudioSource source(device);
      source.SetClip(Beep());
      source.SetVolume(c.volume);
      source.SetMute(c.mute);
      source.Play();
      EXPECT_TRUE(source.IsPlaying());
      const double took = WaitUntilStopped(source);
      EXPECT_GT(took, 0.15) << "finished before the clip could have played";
      EXPECT_LT(took, 0.6);
      // Closing the device finishes the file.
    }
    const float peak = RecordedPeak();
    std::cout << "volume " << c.volume << (c.mute ? " muted" : "") << ": recorded peak " << peak
              << "\n";
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
  }
}

TEST_F(WaveRecordingTest, ARealSourceKeepsTheSameStatesAsASilentOne) {
  AudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  AudioSource source(device);

  source.Play();  // no clip
  EXPECT_FALSE(source.IsPlaying());

  source.SetClip(Beep());
  source.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  const double heldAt = source.Time();
  EXPECT_GT(heldAt, 0.02);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(source.IsPaused());
  EXPECT_DOUBLE_EQ(source.Time(), heldAt);

  // Play on a paused source starts over rather than resuming.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_LT(source.Time(), heldAt);
  source.Pause();
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(WaitUntilStopped(source), 0.1);

  source.SetLoop(true);
  source.SetPitch(2);
  source.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // four times round
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(WaveRecordingTest, PitchTwoFinishesInHalfTheTime) {
  AudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  AudioSource source(device);
  synth::Signal tone = synth::Tone(0.4, 440, 440);
  synth::Shape(tone, {.attack = 0.005, .decay = 10, .release = 0.01});
  source.SetClip(synth::ToClip("long_beep", tone));
  source.SetPitch(2);
  source.Play();
  const double took = WaitUntilStopped(source);
  std::cout << "0.4 s clip at pitch 2 played for " << took << " s\n";
  EXPECT_GT(took, 0.15);
  EXPECT_LT(took, 0.32);
}

TEST_F(WaveRecordingTest, SourcesBeyondOpenALsVoicesStillKeepTime) {
  LogCapture log;
  AudioDevice device;
  ASSERT_FALSE(device.IsSilent());
  // OpenAL Soft gives 256 voices unless configured otherwise.
  std::vector<AudioSource> sources;
  for (int i = 0; i < 300; ++i) sources.emplace_back(device);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Audio: OpenAL has no voice left; further sources play without sound"),
            1u);
  AudioSource& last = sources.back();
  last.SetClip(Beep());
  last.Play();
  EXPECT_TRUE(last.IsPlaying());
  int frames = 0;
  while (last.IsPlaying() && frames < 100) {
    device.Update(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 12);  // 0.2 s
}

}  // namespace
}  // namespace ph
