/*
 * Checks which writes to a settings layer raise events, what a reset announces, and how a running
 * tween yields to a direct write, a stop or a newer tween. Most tests use a bare layer without
 * booting the services; only the last needs them, for the music group. Tweens advance with engine
 * frames of 1/60 s, so Step(30) is half a second of tween time.
 */
#include "framework/audio/audio_settings_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"
#include "platform/core/log.h"

namespace basalt::test {
namespace {

// Every event of a layer, in the order raised.
struct EventLog {
  std::vector<std::string> lines;
  std::vector<ph::Subscription> tokens;
  // The callbacks capture this, so a log must stay where it was built: a copy or move would leave
  // them writing to the old object.
  explicit EventLog(const IAudioSettingsLayer& layer) {
    // Four characters of the six-decimal text are kept, so 0.5 becomes "0.50"; a value of 10 or
    // more would keep one decimal only.
    tokens.push_back(layer.AddOnVolumeChanged(
        [this](float v) { lines.push_back("volume " + std::to_string(v).substr(0, 4)); }));
    tokens.push_back(layer.AddOnPitchChanged(
        [this](float v) { lines.push_back("pitch " + std::to_string(v).substr(0, 4)); }));
    tokens.push_back(layer.AddOnMute([this](bool v) { lines.push_back(v ? "mute" : "unmute"); }));
    tokens.push_back(
        layer.AddOnPause([this](bool v) { lines.push_back(v ? "pause" : "unpause"); }));
  }
};

using Lines = std::vector<std::string>;

class AudioSettingsLayerTest : public AudioFixture {};

TEST_F(AudioSettingsLayerTest, VolumeAndPitchWritesAlwaysRaiseMuteAndPauseOnlyOnChange) {
  AudioSettingsLayer layer;
  EXPECT_EQ(layer.Volume(), 1);
  EXPECT_EQ(layer.Pitch(), 1);
  EXPECT_FALSE(layer.Mute());
  EXPECT_FALSE(layer.Pause());
  EventLog log(layer);

  layer.SetVolume(0.5f);
  layer.SetVolume(0.5f);
  layer.SetPitch(1);
  layer.SetMute(true);
  layer.SetMute(true);
  layer.SetPause(false);
  layer.SetPause(true);
  layer.SetVolume(2.5f);  // not clamped
  // Eight writes give six lines: the second SetMute(true) and the SetPause(false) on an unpaused
  // layer change nothing and stay silent.
  EXPECT_EQ(log.lines,
            (Lines{"volume 0.50", "volume 0.50", "pitch 1.00", "mute", "pause", "volume 2.50"}));
  EXPECT_EQ(layer.Volume(), 2.5f);

  // Index 0 is the volume subscription because the log's constructor adds that one first.
  ph::Subscription& onVolume = log.tokens[0];
  layer.RemoveOnVolumeChanged(onVolume);
  log.lines.clear();
  layer.SetVolume(1);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioSettingsLayerTest, ResetRaisesVolumeAndPitchAndOnlyTheFlagsThatWereSet) {
  AudioSettingsLayer clean;
  EventLog cleanLog(clean);
  clean.Reset();
  EXPECT_EQ(cleanLog.lines, (Lines{"volume 1.00", "pitch 1.00"}));

  AudioSettingsLayer used;
  used.SetVolume(0.3f);
  used.SetPitch(2);
  used.SetMute(true);
  used.SetPause(true);
  // Attached after the writes, so the log holds only what Reset() raises.
  EventLog usedLog(used);
  used.Reset();
  EXPECT_EQ(usedLog.lines, (Lines{"volume 1.00", "pitch 1.00", "unmute", "unpause"}));
  EXPECT_FALSE(used.Mute());
  EXPECT_FALSE(used.Pause());
}

TEST_F(AudioSettingsLayerTest, ATweenRaisesEveryUpdateUntilADirectWriteKillsIt) {
  AudioSettingsLayer layer;
  std::vector<float> seen;
  auto token = layer.AddOnVolumeChanged([&](float v) { seen.push_back(v); });

  ph::Tween tween = layer.TweenVolume(0, 1.0f);
  Step(30);
  ASSERT_TRUE(tween.IsActive());
  // One event for each of the 30 frames, half of the one-second tween.
  EXPECT_EQ(seen.size(), 30u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(layer.Volume(), seen.back());

  layer.SetVolume(0.9f);
  EXPECT_FALSE(tween.IsActive());
  // Long enough for the killed tween to have reached 0, so a volume still at 0.9 shows that it no
  // longer writes.
  Step(60);
  EXPECT_FLOAT_EQ(layer.Volume(), 0.9f);

  // A pitch tween runs to its end; stopping one leaves the value where it stood.
  ph::Tween pitch = layer.TweenPitch(2, 0.5f);
  // 40 frames are about 0.67 s, past the tween's 0.5 s.
  Step(40);
  EXPECT_FALSE(pitch.IsActive());
  EXPECT_FLOAT_EQ(layer.Pitch(), 2);
  layer.TweenPitch(1, 1.0f);
  Step(20);
  const float midway = layer.Pitch();
  EXPECT_GT(midway, 1);
  EXPECT_LT(midway, 2);
  layer.StopPitchTween();
  Step(60);
  EXPECT_FLOAT_EQ(layer.Pitch(), midway);
}

TEST_F(AudioSettingsLayerTest, ANewTweenReplacesTheRunningOneOfTheSameValue) {
  AudioSettingsLayer layer;
  ph::Tween first = layer.TweenVolume(0, 1);
  Step(10);
  ph::Tween second = layer.TweenVolume(0.5f, 0.25f);
  EXPECT_FALSE(first.IsActive());
  // The first tween had 50 frames left and would have ended at 0 within these 60; the second needs
  // only 15.
  Step(60);
  EXPECT_FLOAT_EQ(layer.Volume(), 0.5f);
}

TEST_F(AudioSettingsLayerTest, ContainerExtensionsChangeTheOwnersLayerAndToleratesNull) {
  Boot();
  AudioGroup* music = &MusicGroup();
  ph::Tween handed;
  // The calls run from the inside out, mute, pitch, then tween, each returning the container; the
  // tween itself can therefore only be handed out through the callback.
  AudioGroup* chained = AudioContainerExtensions::TweenVolume(
      AudioContainerExtensions::SetPitch(AudioContainerExtensions::SetMute(music, true), 1.5f),
      0.0f, 0.5f, [&](ph::Tween t) { handed = t; });
  EXPECT_EQ(chained, music);
  EXPECT_TRUE(music->Settings().Mute());
  EXPECT_FLOAT_EQ(music->Settings().Pitch(), 1.5f);
  EXPECT_TRUE(handed.IsActive());
  AudioContainerExtensions::StopVolumeTween(music);
  EXPECT_FALSE(handed.IsActive());

  ph::LogCapture log;
  AudioGroup* none = nullptr;
  EXPECT_EQ(AudioContainerExtensions::SetVolume(none, 0.5f), nullptr);
  // With no container there is no tween, so the callback must not run.
  EXPECT_EQ(AudioContainerExtensions::TweenPitch(none, 2.0f, 1.0f, [](ph::Tween) { FAIL(); }),
            nullptr);
  AudioContainerExtensions::SetMute(none, true);
  // One warning for each of the three calls on the null container.
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "Container not found."), 3u);
}

}  // namespace
}  // namespace basalt::test
