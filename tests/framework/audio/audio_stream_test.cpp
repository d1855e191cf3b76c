/*
 * Checks the life of a sound from request to return: a stream is taken from a pool of ten, given
 * its options, attached to a group, played, and handed back when it ends or is stopped. While it
 * plays, its source gets its own, its group's and the master's settings combined, and a change in
 * one of those layers is passed on at once. Time moves only through Step and StepUntil, 60 frames
 * to a second, so clip lengths translate into frame counts. Listener counts on the layers show
 * whether streams subscribe and unsubscribe in balance.
 */
#include "framework/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_stream_extensions.h"
#include "platform/core/log.h"

namespace basalt::test {
namespace {

using Flag = OverrideAudioSettingsFlag;

// Boots the audio services before each test, so the pool is already filled when the body starts.
class AudioStreamTest : public AudioFixture {
 protected:
  void SetUp() override { Boot(); }

  // Pooled streams in use, free, and all.
  size_t InUse() { return StreamPool().ActiveItems().size(); }
  size_t Free() { return StreamPool().InactiveItems().size(); }
};

TEST_F(AudioStreamTest, TheSourceGetsTheThreeLayersCombinedAndFlagsLeaveTheGroupOut) {
  struct Case {
    const char* what;
    Flag flags;
    float own, group, master;
    bool ownMute, groupMute, masterMute;
    float volume;
    bool mute;
  };
  // Volume is own x group x master, with the group factor dropped under the Volume flag: 0.5 x 0.5
  // x 0.8 = 0.2, or 0.5 x 0.8 = 0.4 without the group. Mute is true if one of the three layers is
  // muted, and the Mute flag removes only the group from that test. Mute never changes the volume
  // number, so a muted case can still expect 1.
  const Case cases[] = {
      {"all three multiply", Flag::None, 0.5f, 0.5f, 0.8f, false, false, false, 0.2f, false},
      {"volume flag drops the group", Flag::Volume, 0.5f, 0.5f, 0.8f, false, false, false, 0.4f,
       false},
      {"silent group", Flag::None, 1, 0, 1, false, false, false, 0, false},
      {"silent group, ignored", Flag::Volume, 1, 0, 0.7f, false, false, false, 0.7f, false},
      {"group mute", Flag::None, 1, 1, 1, false, true, false, 1, true},
      {"group mute, ignored", Flag::Mute, 1, 1, 1, false, true, false, 1, false},
      {"master mute is never ignored", Flag::Mute | Flag::Volume, 1, 1, 1, false, false, true, 1,
       true},
      {"own mute", Flag::Mute, 1, 1, 1, true, false, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets all four shared values again, because the master and group layers keep what
    // the previous case left in them.
    Master().SetVolume(c.master);
    Master().SetMute(c.masterMute);
    DefaultGroup().Layer().SetVolume(c.group);
    DefaultGroup().Layer().SetMute(c.groupMute);
    IAudioStream* s = AudioStream::GetBuilder()
                          .SetClip(Tone("t", 1))
                          .SetVolume(c.own)
                          .SetMute(c.ownMute)
                          .SetOverrideGroupFlags(c.flags)
                          .Play();
    EXPECT_FLOAT_EQ(SourceOf(s).Volume(), c.volume);
    EXPECT_EQ(SourceOf(s).Mute(), c.mute);
    AsStream(s).Stop();
  }
}

TEST_F(AudioStreamTest, ALayerChangeReachesPlayingStreamsAtOnceAndPitchMultiplies) {
  IAudioStream* s =
      AudioStream::GetBuilder().SetClip(Tone("t", 2)).SetPitch(1.5f).SetVolume(0.5f).Play();
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 1.5f);
  AudioContainerExtensions::SetPitch(&Settings(), 2.0f);
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 3.0f);
  // Own 1.5 x group 0.5 x master 2.0 gives 1.5. Setting the Pitch flag below drops the 0.5 while
  // the stream is playing, which brings back 3.0 without another layer change.
  AudioContainerExtensions::SetPitch(s->Group(), 0.5f);
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 1.5f);
  AsStream(s).SetOverrideGroupFlags(Flag::Pitch);
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 3.0f);

  // A master volume tween moves the stream with every update.
  AudioContainerExtensions::TweenVolume(&Settings(), 0.0f, 0.5f);
  Step(15);
  // The stream's own 0.5 is the ceiling here, since the master starts the tween at 1 and is about
  // halfway to 0 after 15 of 30 frames.
  const float during = SourceOf(s).Volume();
  EXPECT_GT(during, 0);
  EXPECT_LT(during, 0.5f);
  Step(30);
  EXPECT_FLOAT_EQ(SourceOf(s).Volume(), 0);
}

TEST_F(AudioStreamTest, AnEffectivePauseHoldsCompletionAndResumingPlaysOnToTheEnd) {
  bool completed = false;
  IAudioStream* s = AudioStream::GetBuilder()
                        .SetClip(Tone("t", 0.5))
                        .SetOnComplete([&] { completed = true; })
                        .Play();
  // Ten of the clip's 30 frames are played before the pause.
  Step(10);
  AudioContainerExtensions::SetPause(s->Group(), true);
  EXPECT_TRUE(AsStream(s).IsPaused());
  EXPECT_FALSE(SourceOf(s).IsPlaying());
  const double heldAt = SourceOf(s).Time();
  // 120 frames are far more than the 20 still to play. A paused source reports that it is not
  // playing, just like a finished one, so completion has to take the pause into account as well or
  // it would fire here.
  Step(120);
  EXPECT_FALSE(completed);
  EXPECT_DOUBLE_EQ(SourceOf(s).Time(), heldAt);

  // The stream ignores its group's pause from now on, so it resumes where it stood.
  AudioStreamExtensions::SetOverrideGroupFlags(s, Flag::Pause);
  EXPECT_TRUE(SourceOf(s).IsPlaying());
  const int frames = StepUntil([&] { return completed; });
  EXPECT_NEAR(frames, 20, 1);  // the 20 frames of the clip that were left
}

TEST_F(AudioStreamTest, AStreamStartedPausedDoesNotCompleteUntilTheMasterUnpauses) {
  AudioContainerExtensions::SetPause(&Settings(), true);
  bool completed = false;
  IAudioStream* s = AudioStream::Play(Tone("t", 0.25), {.onComplete = [&] { completed = true; }});
  // Four times the 15 frames the clip needs, so a completion based on time since Play would show
  // up here.
  Step(60);
  EXPECT_FALSE(completed);
  AudioContainerExtensions::SetPause(&Settings(), false);
  EXPECT_TRUE(SourceOf(s).IsPlaying());
  // The whole clip is still to come after the unpause: 0.25 s is 15 frames, none of them used up
  // while paused.
  EXPECT_NEAR(StepUntil([&] { return completed; }), 15, 1);
}

TEST_F(AudioStreamTest, ALoopingStreamNeverCompletesOnItsOwnAndStopGivesItBack) {
  int completions = 0;
  IAudioStream* s =
      AudioStream::Play(Tone("loop", 0.1), {.loop = true, .onComplete = [&] { ++completions; }});
  ASSERT_TRUE(s->Loop());
  // 600 frames are 10 s, about a hundred passes through the 0.1 s clip.
  Step(600);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(SourceOf(s).IsPlaying());
  EXPECT_EQ(InUse(), 1u);

  AudioStreamExtensions::Stop(s);
  // Stopping counts as an ending: the callback runs inside Stop, and the stream is back in the
  // pool when the call returns. The ten steps that follow show that it does not run a second time.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(InUse(), 0u);
  EXPECT_FALSE(s->Loop());
  Step(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioStreamTest, NoClipCompletesAtTheFirstCheckAndAnUnplayedBuilderGoesBackToo) {
  bool completed = false;
  // Even without a clip the stream is taken and held until the next step. The callback does not
  // run inside Play, so a caller can finish its own setup first.
  AudioStream::Play(ph::AudioClip(), {.onComplete = [&] { completed = true; }});
  EXPECT_EQ(InUse(), 1u);
  Step();
  EXPECT_TRUE(completed);
  EXPECT_EQ(InUse(), 0u);

  // Taken but not played in this frame: the next check finds it silent and gives it back.
  AudioStream::Builder late = AudioStream::GetBuilder();
  late.SetClip(Tone("t", 1));
  Step();
  EXPECT_EQ(InUse(), 0u);

  // A builder that goes away unplayed gives its stream straight back.
  {
    AudioStream::Builder unused = AudioStream::GetBuilder();
    EXPECT_EQ(InUse(), 1u);
  }
  EXPECT_EQ(InUse(), 0u);
}

TEST_F(AudioStreamTest, AGivenBackStreamIsResetButStillHearsItsOwnAndTheMasterLayer) {
  std::vector<std::string> seen;
  // Filled in after Play returns and read by the callback. That order works because the completion
  // comes in a later step and not during Play.
  AudioStream* stream = nullptr;
  IAudioStream* s = AudioStream::GetBuilder()
                        .SetClip(Tone("t", 0.1))
                        .SetGroup(&MusicGroup())
                        .SetID("tag")
                        .SetLoop(false)
                        .SetVolume(0.3f)
                        .SetPitch(2)
                        .SetMute(true)
                        .SetOverrideGroupFlags(Flag::Volume | Flag::Pitch)
                        .SetOnComplete([&] {
                          // The caller's callback runs after the stream went back.
                          seen.push_back(stream->GetNode().ActiveSelf() ? "active" : "inactive");
                          seen.push_back(stream->ID() ? "tagged" : "untagged");
                        })
                        .Play();
  stream = &AsStream(s);
  StepUntil([&] { return !seen.empty(); });
  // The stream is deactivated and its ID cleared before the callback runs, so a callback must not
  // count on finding its sound's settings on the stream.
  EXPECT_EQ(seen, (std::vector<std::string>{"inactive", "untagged"}));

  // Every option set above has to fall back to its default, or the next sound to use this stream
  // would inherit it. Leaving the group also ends the effect of that group's settings.
  EXPECT_EQ(s->Group(), nullptr);
  EXPECT_TRUE(MusicGroup().Streams().empty());
  EXPECT_EQ(s->OverrideGroupFlags(), Flag::None);
  EXPECT_FALSE(s->Clip());
  EXPECT_FALSE(s->Loop());
  EXPECT_FALSE(stream->IsPaused());
  EXPECT_EQ(s->Settings().Volume(), 1);
  EXPECT_EQ(s->Settings().Pitch(), 1);
  EXPECT_FALSE(s->Settings().Mute());
  // The source itself is brought up to date too: with no group, own 1 x master 1 replaces the 0.3
  // and the pitch of 2 from the finished sound.
  EXPECT_FLOAT_EQ(SourceOf(s).Volume(), 1);
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 1);
  EXPECT_FALSE(SourceOf(s).Mute());

  // Waiting in the pool, it still follows the master layer.
  Master().SetMute(true);
  EXPECT_TRUE(SourceOf(s).Mute());
  Master().SetVolume(0.25f);
  // Own 1 x master 0.25. Because idle streams follow the master, a stream taken later already
  // carries the current master values.
  EXPECT_FLOAT_EQ(SourceOf(s).Volume(), 0.25f);
}

TEST_F(AudioStreamTest, MasterMuteSilencesEveryStreamAndUnmutingRestoresEachOwnState) {
  IAudioStream* plain = AudioStream::Play(Tone("t", 1), {.loop = true});
  IAudioStream* ownMuted = AudioStream::Play(Tone("t", 1), {.loop = true, .mute = true});
  IAudioStream* inMutedGroup =
      AudioStream::Play(Tone("t", 1), {.group = &MusicGroup(), .loop = true});
  AudioContainerExtensions::SetMute(&MusicGroup(), true);

  Master().SetMute(true);
  for (IAudioStream* s : {plain, ownMuted, inMutedGroup}) EXPECT_TRUE(SourceOf(s).Mute());
  // Three of the ten pooled streams are playing; this loop covers the seven idle ones.
  for (const auto& free : StreamPool().InactiveItems())
    EXPECT_TRUE(free->GetComponent<AudioSourceComponent>()->Source().Mute());

  // The master's mute is combined with the other layers and never copied into them. Lifting it
  // therefore clears only the plain stream, while the other two stay muted by their own layer and
  // by the music group.
  Master().SetMute(false);
  EXPECT_FALSE(SourceOf(plain).Mute());
  EXPECT_TRUE(SourceOf(ownMuted).Mute());
  EXPECT_TRUE(SourceOf(inMutedGroup).Mute());
  for (const auto& free : StreamPool().InactiveItems())
    EXPECT_FALSE(free->GetComponent<AudioSourceComponent>()->Source().Mute());
}

TEST_F(AudioStreamTest, ManyPlaysReuseTenStreamsEachHeardOncePerLayer) {
  const ph::AudioClip clip = Tone("blip", 0.05);
  int completed = 0;
  for (int i = 0; i < 300; ++i) {
    // Up to three at once, in either group.
    IAudioGroup* group = (i % 2) ? Groups().MusicGroup() : Groups().DefaultGroup();
    AudioStream::Play(clip, {.group = group, .onComplete = [&] { ++completed; }});
    // A 0.05 s clip lasts 3 frames, so four steps after every third play let all three end. That
    // keeps the number in use well below ten, and the pool has no reason to grow over 300 plays.
    if (i % 3 == 2) Step(4);
  }
  StepUntil([&] { return completed == 300; });
  EXPECT_EQ(completed, 300);
  EXPECT_EQ(StreamPool().AllItems().size(), 10u);
  EXPECT_EQ(InUse(), 0u);

  // Ten pooled streams plus the volume persister; the groups hold no given-back stream.
  EXPECT_EQ(Master().OnVolumeChanged.Count(), 10u + 1);
  EXPECT_EQ(Master().OnMute.Count(), 10u + 1);
  // Pause is not saved, so there is no persister here and the count is 10 instead of 11.
  EXPECT_EQ(Master().OnPause.Count(), 10u);
  // The one listener left is the persister. A stream that failed to unsubscribe when it was given
  // back would add to this count with every play.
  EXPECT_EQ(DefaultGroup().Layer().OnVolumeChanged.Count(), 1u);
  EXPECT_EQ(MusicGroup().Layer().OnVolumeChanged.Count(), 1u);

  std::vector<IAudioStream*> playing;
  for (int i = 0; i < 4; ++i) playing.push_back(AudioStream::Play(clip, {.loop = true}));
  // A playing stream listens to its group in addition to the persister, so four plays give 5. The
  // master count stays at 11, because pooled streams listen to the master all the time and must
  // not subscribe again on Play.
  EXPECT_EQ(DefaultGroup().Layer().OnVolumeChanged.Count(), 1u + 4);
  EXPECT_EQ(DefaultGroup().Streams().size(), 4u);
  EXPECT_EQ(Master().OnVolumeChanged.Count(), 10u + 1);
}

TEST_F(AudioStreamTest, ThePoolGrowsToTheLargestNumberOfSoundsAtOnce) {
  EXPECT_EQ(StreamPool().GetNode().Name(), "Pool_AudioStreams");
  EXPECT_EQ(StreamPool().AllItems().size(), 10u);
  EXPECT_EQ(Free(), 10u);
  std::vector<IAudioStream*> streams;
  // Three more than the pool holds, all in one frame, so none can be given back in between and
  // three new streams have to be made.
  for (int i = 0; i < 13; ++i) streams.push_back(AudioStream::Play(Tone("t", 0.2)));
  for (size_t i = 0; i < streams.size(); ++i)
    for (size_t j = 0; j < i; ++j) ASSERT_NE(streams[i], streams[j]);
  EXPECT_EQ(StreamPool().AllItems().size(), 13u);
  StepUntil([&] { return InUse() == 0; });
  // The extra streams stay in the pool after their sounds end; it does not shrink back to ten.
  EXPECT_EQ(Free(), 13u);

  // Every copy is plain 2D and never attenuated by distance.
  for (const auto& copy : StreamPool().AllItems()) {
    const ph::AudioSource& source = copy->GetComponent<AudioSourceComponent>()->Source();
    EXPECT_EQ(source.SpatialBlend(), 0);
    EXPECT_EQ(source.MaxDistance(), std::numeric_limits<float>::max());
    EXPECT_EQ(source.MinDistance(), -std::numeric_limits<float>::max());
  }
  // The pool and the template object outlive the scene.
  engine.RegisterScene("Other", [](ph::Scene&) {});
  engine.LoadScene("Other");
  Step();
  ASSERT_NE(AudioStreamManager::StoredInstance()->StreamPool(), nullptr);
  ASSERT_NE(AudioStreamManager::StoredInstance()->TemplateObject(), nullptr);
  EXPECT_FALSE(AudioStreamManager::StoredInstance()->TemplateObject()->ActiveSelf());
  EXPECT_NE(AudioStream::Play(Tone("t", 0.2)), nullptr);
}

TEST_F(AudioStreamTest, ACallbackThatPlaysTheNextSoundGetsTheSameStreamAndKeepsItsOwnEnding) {
  // The pool hands out the stream given back last, so a chained sound reuses the stream
  // whose completion is still running; the chained sound must still end and go back.
  int ends = 0;
  IAudioStream* first = nullptr;
  IAudioStream* second = nullptr;
  first = AudioStream::Play(Tone("a", 0.1), {.onComplete = [&] {
                              ++ends;
                              second = AudioStream::Play(Tone("b", 0.1),
                                                         {.onComplete = [&] { ++ends; }});
                            }});
  StepUntil([&] { return ends == 1; });
  // The same object means that both handles point to one stream, so a handle kept past its
  // completion may already refer to another sound.
  ASSERT_EQ(second, first);
  // Clip b survives because the reset of the first sound is over before its callback starts. A
  // reset after the callback would wipe the new clip and its onComplete, and ends would never
  // reach 2.
  EXPECT_EQ(second->Clip().Name(), "b");
  EXPECT_EQ(InUse(), 1u);
  // The second ending must take frames of its own and not be swallowed by the completion that
  // started it.
  EXPECT_GT(StepUntil([&] { return ends == 2; }), 0);
  EXPECT_EQ(InUse(), 0u);
}

TEST_F(AudioStreamTest, OneCallPlayAppliesItsOptionsAndAnExplicitSourceIsNotPooled) {
  ph::Node& speaker = engine.CreateNode("Speaker");
  auto& source = speaker.AddComponent<AudioSourceComponent>();
  std::vector<std::string> order;
  IAudioStream* s =
      AudioStream::Play(Tone("t", 0.1), {.source = &source,
                                         .volume = 0.5f,
                                         .group = &MusicGroup(),
                                         .id = "voice",
                                         .pitch = 2.0f,
                                         .overrideGroupFlags = Flag::Mute,
                                         .onComplete = [&] { order.push_back("done"); }});
  // With a source given, the stream sits on that source's node and the pool is not touched, which
  // is why InUse() stays 0.
  EXPECT_EQ(s->Source(), &source);
  EXPECT_EQ(&AsStream(s).GetNode(), &speaker);
  EXPECT_EQ(s->ID(), "voice");
  EXPECT_EQ(s->Group(), &MusicGroup());
  EXPECT_EQ(s->OverrideGroupFlags(), Flag::Mute);
  EXPECT_FLOAT_EQ(SourceOf(s).Volume(), 0.5f);
  EXPECT_FLOAT_EQ(SourceOf(s).Pitch(), 2.0f);
  EXPECT_EQ(InUse(), 0u);

  StepUntil([&] { return !order.empty(); });
  EXPECT_EQ(order, std::vector<std::string>{"done"});
  // It stays on its node, in its group, with its callbacks spent.
  Step(5);
  // The spent callback must not fire again on later frames, although this stream keeps its node
  // and group instead of being reset like a pooled one.
  EXPECT_EQ(order.size(), 1u);
  EXPECT_TRUE(speaker.ActiveSelf());
  EXPECT_EQ(s->Group(), &MusicGroup());
}

TEST_F(AudioStreamTest, StreamOperationsOnANullHandleOnlyWarn) {
  ph::LogCapture log;
  EXPECT_EQ(AudioStreamExtensions::SetID(nullptr, "x"), nullptr);
  // FAIL() inside the callback proves that it is dropped and not run. The setters hand the null
  // back, so each of the four calls adds exactly one warning.
  EXPECT_EQ(AudioStreamExtensions::SetOnComplete(nullptr, [] { FAIL(); }), nullptr);
  EXPECT_EQ(AudioStreamExtensions::SetOverrideGroupFlags(nullptr, Flag::Mute), nullptr);
  AudioStreamExtensions::Stop(nullptr);
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "Stream not found."), 4u);
}

}  // namespace
}  // namespace basalt::test
