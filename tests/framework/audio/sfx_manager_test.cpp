/*
 * Checks how a request for a kind of sound effect becomes a playing stream. Each test puts a list
 * of containers in place with Configure, then asks SfxManager for a kind; the first matching
 * container supplies the group, ID, loop and flags, and one of its clips is drawn at random.
 * Volume and pitch are the clip's value times the container's, each either fixed or drawn from a
 * range. The last test covers these draws alone, with no service involved.
 */
#include "framework/audio/sfx_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "audio_fixture.h"
#include "framework/audio/audio_container_extensions.h"
#include "platform/core/log.h"

namespace basalt::test {
namespace {

// Leaves isRandom at its default, so GetValue() returns v itself and the range plays no part.
RandomValueMinMaxVolume FixedVolume(float v) {
  RandomValueMinMaxVolume r;
  r.value = v;
  return r;
}
// T selects the volume or the pitch type; both carry the same two fields, so one helper serves for
// either.
template <class T>
T Drawn(float lo, float hi) {
  T r;
  r.isRandom = true;
  r.randomMinMax = {lo, hi};
  return r;
}

// Fields not set here keep their defaults. An empty clip list is allowed and gives a kind that
// plays nothing.
SFXContainer Kind(std::string name, std::vector<ph::AudioClip> clips) {
  SFXContainer c;
  c.name = std::move(name);
  for (auto& clip : clips) c.clips.push_back(SFXClip{.audioClip = std::move(clip)});
  return c;
}

class SfxManagerTest : public AudioFixture {
 protected:
  void SetUp() override { Boot(); }
  // Replaces the settings as a whole, so one call has to list every container the test needs,
  // before the first Play.
  void Configure(std::vector<SFXContainer> containers) {
    SfxSettings s;
    s.containers = std::move(containers);
    SfxSettings::Use(std::move(s));
  }
  // Asking for the instance also creates the service when there is none, so the first call in a
  // test has that side effect.
  static ISfxManager& Sfx() { return SfxManager::Instance(); }
};

TEST_F(SfxManagerTest, TheFirstRequestCreatesTheServiceOnceAndIsServed) {
  Configure({Kind("TakeMoney", {Tone("coin", 0.2)})});
  ph::LogCapture log;
  IAudioStream* s = SfxManager::Instance().Play(SfxType::TakeMoney);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(SourceOf(s).IsPlaying());
  // The second request must find the service made by the first; creating another would log the
  // warning twice.
  SfxManager::Instance().Play(SfxType::TakeMoney);
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "SfxManager wasn't created. Creating hot instance."),
            1u);
  ASSERT_NE(SfxManager::StoredInstance(), nullptr);
  EXPECT_EQ(SfxManager::StoredInstance()->GetNode().Name(), "SfxManager_HOT_INSTANCE");
}

TEST_F(SfxManagerTest, TwoRequestsInOneFrameGiveTwoSoundsAndMutedOnesStillComplete) {
  Configure({Kind("GiveMoney", {Tone("bill", 0.1)})});
  AudioContainerExtensions::SetMute(&Settings(), true);
  IAudioStream* a = Sfx().Play(SfxType::GiveMoney);
  IAudioStream* b = Sfx().Play(SfxType::GiveMoney);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(SourceOf(a).Mute() && SourceOf(b).Mute());
  EXPECT_TRUE(SourceOf(a).IsPlaying() && SourceOf(b).IsPlaying());
  // 0.1 s is 6 frames. Both sounds started in the same frame, so the pool is empty of active
  // streams only when both have ended.
  EXPECT_NEAR(StepUntil([&] { return StreamPool().ActiveItems().empty(); }), 6, 1);
}

TEST_F(SfxManagerTest, DefaultsPlayAtOneAndTheConfiguredValuesReachTheStream) {
  SFXContainer plain = Kind("BuyObject", {Tone("chime", 1)});
  SFXContainer music = Kind("OpenUpgradePanel", {Tone("whoosh", 1)});
  music.sfxGroup = SfxGroup::Music;
  music.id = "panel";
  music.loop = true;
  music.overrideAudioSettingsFlag = OverrideAudioSettingsFlag::Pitch;
  Configure({plain, music});

  IAudioStream* p = Sfx().Play(SfxType::BuyObject);
  EXPECT_EQ(p->Settings().Volume(), 1);
  EXPECT_EQ(p->Settings().Pitch(), 1);
  EXPECT_EQ(p->Group(), Groups().DefaultGroup());
  // A container without an ID leaves the stream's ID unset, which is different from an empty one.
  EXPECT_EQ(p->ID(), std::nullopt);
  EXPECT_FALSE(p->Loop());
  EXPECT_EQ(p->Clip().Name(), "chime");

  IAudioStream* m = Sfx().Play(SfxType::OpenUpgradePanel);
  EXPECT_EQ(m->Group(), Groups().MusicGroup());
  EXPECT_EQ(m->ID(), "panel");
  EXPECT_TRUE(m->Loop());
  EXPECT_EQ(m->OverrideGroupFlags(), OverrideAudioSettingsFlag::Pitch);
  // The ID is also the key by which the groups find the stream while it plays.
  EXPECT_EQ(Groups().GetStream("panel"), m);
  // Muting the music group silences it and not the other.
  AudioContainerExtensions::SetMute(Groups().MusicGroup(), true);
  EXPECT_TRUE(SourceOf(m).Mute());
  EXPECT_FALSE(SourceOf(p).Mute());
  EXPECT_TRUE(Store().GetInt("AudioMusicMuted", 0));
}

TEST_F(SfxManagerTest, ClipsAreDrawnEvenlyAndVolumeAndPitchAreClipTimesKindFactors) {
  SFXContainer coins = Kind("TakeMoney", {Tone("coin_a", 1), Tone("coin_b", 1)});
  // Either clip gives the same spans, so the limits hold whichever is drawn. Volume is 0.5 times a
  // draw from 0.8 to 1.0, so 0.4 to 0.5; pitch is a draw from 0.9 to 1.1 times the fixed 2, so 1.8
  // to 2.2.
  coins.clips[0].volume = FixedVolume(0.5f);
  coins.clips[1].volume = FixedVolume(0.5f);
  coins.volume = Drawn<RandomValueMinMaxVolume>(0.8f, 1.0f);
  coins.clips[0].pitch = Drawn<RandomValueMinMaxPitch>(0.9f, 1.1f);
  coins.clips[1].pitch = Drawn<RandomValueMinMaxPitch>(0.9f, 1.1f);
  coins.pitch.value = 2;  // fixed kind pitch
  Configure({coins});

  std::map<std::string, int> picks;
  // The starting values lie outside the reachable spans on the far side, so the first draw
  // replaces all four.
  float minVolume = 1, maxVolume = 0, minPitch = 10, maxPitch = 0;
  for (int i = 0; i < 400; ++i) {
    IAudioStream* s = Sfx().Play(SfxType::TakeMoney);
    ++picks[s->Clip().Name()];
    minVolume = std::min(minVolume, s->Settings().Volume());
    maxVolume = std::max(maxVolume, s->Settings().Volume());
    minPitch = std::min(minPitch, s->Settings().Pitch());
    maxPitch = std::max(maxPitch, s->Settings().Pitch());
    // Without this, 400 one-second sounds would overlap and the pool would grow with each of them.
    AsStream(s).Stop();
  }
  // An even draw gives about 200 each with a standard deviation of 10, so 150 is five deviations
  // away and chance alone hardly gets there.
  EXPECT_GT(picks["coin_a"], 150);
  EXPECT_GT(picks["coin_b"], 150);
  EXPECT_EQ(picks["coin_a"] + picks["coin_b"], 400);
  EXPECT_GE(minVolume, 0.4f);
  EXPECT_LE(maxVolume, 0.5f);
  EXPECT_LT(minVolume, 0.41f);  // the whole span is used
  EXPECT_GT(maxVolume, 0.49f);
  EXPECT_GE(minPitch, 1.8f - 1e-5f);
  EXPECT_LE(maxPitch, 2.2f + 1e-5f);
  EXPECT_LT(minPitch, 1.82f);
  EXPECT_GT(maxPitch, 2.18f);
}

TEST_F(SfxManagerTest, OnlyTheFirstEntryOfAKindIsUsedAndKindsWithoutClipsPlayNothing) {
  // Fanfare is not among the known kinds. Its entry is passed over and must not disturb the ones
  // after it.
  SFXContainer unknown = Kind("Fanfare", {Tone("fanfare", 1)});
  Configure({unknown, Kind("Footstep", {Tone("first", 1)}), Kind("Footstep", {Tone("second", 1)}),
             Kind("GiveCustomer", {})});
  for (int i = 0; i < 20; ++i) {
    IAudioStream* s = Sfx().Play(SfxType::Footstep);
    ASSERT_EQ(s->Clip().Name(), "first");
    AsStream(s).Stop();
  }
  // GiveCustomer has an entry without clips and BuildAttraction has none. Both give null, so
  // callers must expect that, and neither takes a stream from the pool.
  EXPECT_EQ(Sfx().Play(SfxType::GiveCustomer), nullptr);
  EXPECT_EQ(Sfx().Play(SfxType::BuildAttraction), nullptr);
  EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

TEST(RandomValueMinMaxTest, AFixedValueIsItselfAndADrawStaysInsideBothEnds) {
  ph::Engine engine;  // draws come from its random source
  RandomValueMinMaxPitch fixed;
  // The value lies outside the range 5 to 6 on purpose: a fixed value ignores the range and is not
  // clamped to it.
  fixed.value = -2.5f;
  fixed.randomMinMax = {5, 6};
  EXPECT_EQ(fixed.GetValue(), -2.5f);

  // A fixed seed makes the draws the same on every run.
  ph::Random::Seed(7);
  // The second pair has its ends swapped and must cover the same span as the first. The third has
  // no width, so every draw must be exactly 0.5.
  for (auto range : {std::pair{0.8f, 1.0f}, std::pair{1.0f, 0.8f}, std::pair{0.5f, 0.5f}}) {
    RandomValueMinMax drawn;
    drawn.isRandom = true;
    drawn.randomMinMax = range;
    const auto [lo, hi] = std::minmax(range.first, range.second);
    // Each starts at the opposite end, so only real draws can move them towards the end they are
    // checked against.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 1000; ++i) {
      const float v = drawn.GetValue();
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // The draws must come within 1% of each end: for 0.8 to 1.0 that is at most 0.802 and at least
    // 0.998. For the pair without width the margin is 0.
    EXPECT_LE(seenLo, lo + 0.01f * (hi - lo));
    EXPECT_GE(seenHi, hi - 0.01f * (hi - lo));
  }
  EXPECT_EQ(RandomValueMinMaxVolume().Label(), "Volume");
  EXPECT_EQ(RandomValueMinMaxPitch().From(), -3);
}

}  // namespace
}  // namespace basalt::test
