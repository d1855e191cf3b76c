/*
 * Checks how audio groups list and look up the streams playing in them, and how the registry
 * searches across its groups. Each test calls Boot() first, since the groups come from the
 * services it makes, then starts looping streams through the builder. Results are compared by
 * pointer and by order, so the order in which streams are started is part of each expectation.
 */
#include "framework/audio/audio_group.h"

#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace basalt::test {
namespace {

class AudioGroupTest : public AudioFixture {
 protected:
  // A stream in `group` with a tag and a clip (either may be left out), kept playing.
  IAudioStream* Play(IAudioGroup& group, std::optional<std::string> id, ph::AudioClip clip) {
    return AudioStream::GetBuilder()
        .SetGroup(&group)
        .SetID(std::move(id))
        .SetLoop(true)
        .SetClip(std::move(clip))
        .Play();
  }
};

TEST_F(AudioGroupTest, TheRegistryStartsWithMusicThenDefaultAndMakesOthersOnDemand) {
  Boot();
  AudioGroupManager& groups = Groups();
  ASSERT_EQ(groups.Groups().size(), 2u);
  EXPECT_EQ(groups.Groups()[0]->ID(), "Music");
  EXPECT_EQ(groups.Groups()[1]->ID(), "Default");
  EXPECT_EQ(groups.MusicGroup()->ID(), "Music");
  EXPECT_EQ(groups.DefaultGroup()->ID(), "Default");

  // An unknown ID makes a group and appends it; asking again returns the same one. A null ID
  // answers none and makes nothing, so the count stays at 3.
  IAudioGroup* ui = groups.GetGroup("UI");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(groups.Groups().size(), 3u);
  EXPECT_EQ(groups.Groups()[2], ui);
  EXPECT_EQ(groups.GetGroup("UI"), ui);
  EXPECT_EQ(groups.GetGroup("Default"), groups.DefaultGroup());
  EXPECT_EQ(groups.GetGroup(std::nullopt), nullptr);
  EXPECT_EQ(groups.Groups().size(), 3u);
}

TEST_F(AudioGroupTest, LookUpsAnswerNoneForNullKeysAndEmptyListsForNoMatch) {
  Boot();
  const ph::AudioClip coin = Tone("coin", 0.5);
  const ph::AudioClip coinCopyByName = Tone("coin", 0.5);  // same name, other samples
  AudioGroup& def = DefaultGroup();
  AudioGroup& music = MusicGroup();
  IAudioStream* a = Play(def, "a", coin);
  // Two streams of the group share the ID "b", and this one starts first, so a look-up for a
  // single "b" must return it and not the later one.
  IAudioStream* noClip = Play(def, "b", {});
  IAudioStream* b = Play(def, "b", coinCopyByName);
  IAudioStream* m = Play(music, "a", coin);
  ASSERT_TRUE(a && noClip && b && m);

  EXPECT_EQ(def.GetStream("b"), noClip);
  EXPECT_EQ(def.GetStream("x"), nullptr);
  EXPECT_EQ(def.GetStream(std::nullopt), nullptr);
  EXPECT_EQ(def.GetStreamByClip(coin), a);
  // A clip matches by identity, not by name: "a" plays an equally named clip and started earlier,
  // yet is passed over.
  EXPECT_EQ(def.GetStreamByClip(coinCopyByName), b);
  EXPECT_EQ(def.GetStreamByClip(ph::AudioClip()), nullptr);
  // By name, a stream without a clip is skipped.
  EXPECT_EQ(def.GetStreamsByClip("coin"), (AudioStreamList{a, b}));
  EXPECT_EQ(def.GetStreams("b"), (AudioStreamList{noClip, b}));
  EXPECT_EQ(def.GetStreams("x"), AudioStreamList{});
  // A null key gives no list at all, while a key without a match gives an empty one; callers can
  // tell the two apart.
  EXPECT_EQ(def.GetStreams(std::nullopt), std::nullopt);
  EXPECT_EQ(def.GetStreamsByClip(std::nullopt), std::nullopt);
  EXPECT_EQ(def.GetStreamsByClip(ph::AudioClip()), std::nullopt);

  // The registry asks "Music" first, then "Default", and never answers none for a list.
  AudioGroupManager& groups = Groups();
  EXPECT_EQ(groups.GetStream("a"), m);
  EXPECT_EQ(groups.GetStreamByClip(coin), m);
  EXPECT_EQ(groups.GetStreamByClip("coin"), m);
  // Group order outranks start order: m started last but leads, because it is in "Music".
  EXPECT_EQ(groups.GetStreams("a"), (AudioStreamList{m, a}));
  EXPECT_EQ(groups.GetStreamsByClip(coin), (AudioStreamList{m, a}));
  EXPECT_EQ(groups.GetStreamsByClip("coin"), (AudioStreamList{m, a, b}));
  EXPECT_EQ(groups.GetStreams(std::nullopt), AudioStreamList{});
  EXPECT_EQ(groups.GetStream(std::nullopt), nullptr);
}

TEST_F(AudioGroupTest, AStreamIsInOneGroupAtATimeAndLeavesItWhenGoneOrGivenBack) {
  Boot();
  AudioStream::Builder builder = AudioStream::GetBuilder();
  builder.SetGroup(&MusicGroup()).SetGroup(&DefaultGroup()).SetLoop(true).SetClip(Tone("t", 1));
  IAudioStream* s = builder.Play();
  EXPECT_TRUE(MusicGroup().Streams().empty());
  EXPECT_EQ(DefaultGroup().Streams(), AudioStreamList{s});
  EXPECT_EQ(s->Group(), &DefaultGroup());

  AsStream(s).Stop();
  EXPECT_TRUE(DefaultGroup().Streams().empty());
  // The pointer is still read after Stop(), which works because the stream came from the pool.
  EXPECT_EQ(s->Group(), nullptr);

  // An unpooled stream that is destroyed leaves its group too.
  ph::Node& speaker = engine.CreateNode("Speaker");
  auto& source = speaker.AddComponent<AudioSourceComponent>();
  IAudioStream* own = AudioStream::GetBuilder(source).SetClip(Tone("t", 1)).Play();
  // No group was set on this builder, so the stream landed in the default one.
  EXPECT_EQ(DefaultGroup().Streams(), AudioStreamList{own});
  engine.Destroy(speaker);
  Step();
  EXPECT_TRUE(DefaultGroup().Streams().empty());
}

}  // namespace
}  // namespace basalt::test
