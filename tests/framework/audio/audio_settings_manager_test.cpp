/*
 * Checks how six audio values, volume and mute for the master layer and for two groups, travel
 * between the key-value store and the live settings layers. Stored values are applied at start, so
 * a test that needs them fills the store before it calls Boot(). After Boot() the direction turns
 * round: a layer is changed through AudioContainerExtensions and the store is read back in the
 * same frame. Sounds are played to show that loaded values reach the source.
 */
#include "framework/audio/audio_settings_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"

namespace basalt::test {
namespace {

constexpr const char* kKeys[] = {"AudioMasterVolume", "AudioMusicVolume", "AudioDefaultVolume",
                                 "AudioMasterMuted",  "AudioMusicMuted",  "AudioDefaultMuted"};

class AudioSettingsManagerTest : public AudioFixture {};

TEST_F(AudioSettingsManagerTest, AFirstRunStartsAtFullVolumeUnmutedAndWritesNothing) {
  Boot();
  for (const IAudioSettingsLayer* layer :
       {&Settings().Settings(), &MusicGroup().Settings(), &DefaultGroup().Settings()}) {
    EXPECT_EQ(layer->Volume(), 1);
    EXPECT_EQ(layer->Pitch(), 1);
    EXPECT_FALSE(layer->Mute());
    EXPECT_FALSE(layer->Pause());
  }
  // Falling back to defaults must leave the store untouched, so a missing key still tells a first
  // run from a saved value.
  for (const char* key : kKeys) EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(AudioSettingsManagerTest, StoredValuesAreAppliedAtStartWithoutBeingWrittenBack) {
  Store().SetFloat("AudioMasterVolume", 0.8f);
  Store().SetFloat("AudioMusicVolume", 0.25f);
  Store().SetFloat("AudioDefaultVolume", 0.5f);
  Store().SetInt("AudioMusicMuted", 1);
  Store().SetInt("AudioDefaultMuted", 7);  // any non-zero integer is true
  Boot();
  EXPECT_FLOAT_EQ(Settings().Settings().Volume(), 0.8f);
  EXPECT_FALSE(Settings().Settings().Mute());
  EXPECT_FLOAT_EQ(MusicGroup().Settings().Volume(), 0.25f);
  EXPECT_TRUE(MusicGroup().Settings().Mute());
  EXPECT_FLOAT_EQ(DefaultGroup().Settings().Volume(), 0.5f);
  EXPECT_TRUE(DefaultGroup().Settings().Mute());
  // Saving turns a mute into 0 or 1, so the 7 would have become 1 if applying it had also written
  // it back.
  EXPECT_EQ(Store().GetInt("AudioDefaultMuted", 0), 7);
  EXPECT_FALSE(Store().HasKey("AudioMasterMuted"));

  // A default-group sound plays at own x group x master.
  IAudioStream* s = AudioStream::Play(Tone("t", 1), {.volume = 0.5f});
  EXPECT_FLOAT_EQ(SourceOf(s).Volume(), 0.5f * 0.5f * 0.8f);
  // Neither the stream nor the master is muted here; the default group's stored 7 alone mutes the
  // source.
  EXPECT_TRUE(SourceOf(s).Mute());
}

TEST_F(AudioSettingsManagerTest,
       AStoredMasterMuteSilencesSoundsThatStillCompleteAndUnmutingIsStored) {
  Store().SetInt("AudioMasterMuted", 1);
  Boot();
  EXPECT_TRUE(Settings().Settings().Mute());

  bool mutedDone = false;
  IAudioStream* muted =
      AudioStream::Play(Tone("t", 0.2), {.onComplete = [&] { mutedDone = true; }});
  EXPECT_TRUE(SourceOf(muted).Mute());
  EXPECT_EQ(SourceOf(muted).EffectiveGain(), 0);
  const int mutedFrames = StepUntil([&] { return mutedDone; });

  AudioContainerExtensions::SetMute(&Settings(), false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Store().GetInt("AudioMasterMuted", -1), 0);
  bool audibleDone = false;
  IAudioStream* audible =
      AudioStream::Play(Tone("t", 0.2), {.onComplete = [&] { audibleDone = true; }});
  EXPECT_GT(SourceOf(audible).EffectiveGain(), 0);
  // Muting must not shorten or stall playback: both sounds take the same number of frames, and 12
  // frames for 0.2 s means 60 frames to a second.
  EXPECT_EQ(StepUntil([&] { return audibleDone; }), mutedFrames);
  EXPECT_NEAR(mutedFrames, 12, 1);
}

TEST_F(AudioSettingsManagerTest, EveryChangeOfTheSixValuesIsWrittenAtOnce) {
  Boot();
  // The same volume again still writes: volume writes always raise.
  AudioContainerExtensions::SetVolume(&Settings(), 1.0f);
  EXPECT_TRUE(Store().HasKey("AudioMasterVolume"));

  AudioContainerExtensions::SetVolume(Groups().MusicGroup(), 0.3f);
  AudioContainerExtensions::SetMute(Groups().MusicGroup(), true);
  AudioContainerExtensions::SetVolume(Groups().DefaultGroup(), 0.6f);
  AudioContainerExtensions::SetMute(Groups().DefaultGroup(), true);
  AudioContainerExtensions::SetMute(&Settings(), true);
  EXPECT_FLOAT_EQ(Store().GetFloat("AudioMusicVolume", 0), 0.3f);
  EXPECT_EQ(Store().GetInt("AudioMusicMuted", 0), 1);
  EXPECT_FLOAT_EQ(Store().GetFloat("AudioDefaultVolume", 0), 0.6f);
  EXPECT_EQ(Store().GetInt("AudioDefaultMuted", 0), 1);
  EXPECT_EQ(Store().GetInt("AudioMasterMuted", 0), 1);
  // Muting the master leaves its stored volume at the 1 written at the start of the test.
  EXPECT_FLOAT_EQ(Store().GetFloat("AudioMasterVolume", 0), 1.0f);

  // Pitch and pause are never stored; a tween stores each of its updates.
  AudioContainerExtensions::SetPitch(&Settings(), 2.0f);
  AudioContainerExtensions::SetPause(&Settings(), true);
  AudioContainerExtensions::TweenVolume(&Settings(), 0.0f, 0.5f);
  // 15 frames are 0.25 s, half of the 0.5 s tween, so the volume lies strictly between 1 and 0.
  // The later 30 frames carry it past the end. The master pause set above does not hold the tween
  // back.
  Step(15);
  const float midway = Settings().Settings().Volume();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  EXPECT_FLOAT_EQ(Store().GetFloat("AudioMasterVolume", -1), midway);
  Step(30);
  EXPECT_FLOAT_EQ(Store().GetFloat("AudioMasterVolume", -1), 0);
}

TEST_F(AudioSettingsManagerTest, ASecondCopyRemovesItselfAndTheFirstStaysInCharge) {
  Boot();
  AudioSettingsManager& first = Settings();
  ph::Node& again = engine.CreateNode("AudioSettingsManager");
  // A second copy that stayed would attach a second persister, and the listener count below would
  // be 2.
  again.AddComponent<AudioSettingsManager>();
  Step();
  EXPECT_EQ(AudioSettingsManager::StoredInstance(), &first);
  // Only the first one's persister listens.
  EXPECT_EQ(MusicGroup().Layer().OnVolumeChanged.Count(), 1u);
}

}  // namespace
}  // namespace basalt::test
