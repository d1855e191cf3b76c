/*
 * Parses sound-effect settings from JSON and checks the containers that result, the lines logged
 * on the way and the JSON written back. Most tests hand a literal to FromJson and look at the
 * object it returns; the last one goes through Current(), which works on the game's own asset and
 * so needs the assets folder set first. Where log lines matter, the LogCapture is created before
 * the parse, because the parse is what logs them.
 */
#include "framework/audio/sfx_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio_fixture.h"
#include "platform/audio/clips/synth_clips.h"
#include "platform/core/log.h"

namespace basalt::test {
namespace {

class SfxSettingsTest : public AudioFixture {};

TEST_F(SfxSettingsTest, ASectionIsReadWithItsDefaultsAndWrittenBackTheSame) {
  // The two containers use different spellings of the same fields. TakeMoney gives its flags by
  // name and its volume as a plain number; Footstep gives its flags as the number 4 and leaves
  // volume and pitch out.
  const nlohmann::json section = nlohmann::json::parse(R"({
    "groups": ["UI"],
    "containers": [
      {"name": "TakeMoney", "overrideAudioSettingsFlag": ["Volume", "Pitch"],
       "volume": 0.9, "pitch": {"isRandom": true, "randomMinMax": [0.9, 1.1]},
       "clips": [{"audioClip": "coin_a"}, {"audioClip": "coin_b", "volume": 0.5}]},
      {"name": "Footstep", "sfxGroup": "Music", "id": "steps", "loop": true,
       "overrideAudioSettingsFlag": 4, "clips": [{"audioClip": "coin_a"}, {}]}
    ]})");
  const SfxSettings s = SfxSettings::FromJson(section);
  EXPECT_TRUE(s.enabled);
  // The default groups come first and the file's own follow, so "UI" alone in the JSON gives three
  // groups.
  EXPECT_EQ(s.GetGroups(), (std::vector<std::string>{"Default", "Music", "UI"}));
  EXPECT_EQ(SfxSettings::GetDefaultGroups(), (std::vector<std::string>{"Default", "Music"}));
  ASSERT_EQ(s.containers.size(), 2u);

  const SFXContainer& money = s.containers[0];
  EXPECT_EQ(money.sfxType(), SfxType::TakeMoney);
  EXPECT_EQ(money.sfxGroup, SfxGroup::Default);
  EXPECT_EQ(money.overrideAudioSettingsFlag,
            OverrideAudioSettingsFlag::Volume | OverrideAudioSettingsFlag::Pitch);
  // A plain number is a fixed value, while the object form with isRandom carries a range.
  EXPECT_FALSE(money.volume.isRandom);
  EXPECT_FLOAT_EQ(money.volume.value, 0.9f);
  EXPECT_TRUE(money.pitch.isRandom);
  EXPECT_FLOAT_EQ(money.pitch.randomMinMax.second, 1.1f);
  ASSERT_EQ(money.clips.size(), 2u);
  EXPECT_EQ(money.clips[0].audioClipTitle(), "coin_a");
  EXPECT_FLOAT_EQ(money.clips[1].volume.value, 0.5f);
  // This clip sets only its volume, so its pitch falls back to 1.
  EXPECT_EQ(money.clips[1].pitch.value, 1);

  const SFXContainer& steps = s.containers[1];
  EXPECT_EQ(steps.sfxGroup, SfxGroup::Music);
  EXPECT_EQ(steps.id, "steps");
  EXPECT_TRUE(steps.loop);
  EXPECT_EQ(steps.overrideAudioSettingsFlag, OverrideAudioSettingsFlag::Pause);
  // One clip object per name, so look-ups by clip find every stream playing it.
  EXPECT_EQ(steps.clips[0].audioClip, money.clips[0].audioClip);
  // An empty clip object keeps its place in the list and gets a placeholder title.
  EXPECT_EQ(steps.clips[1].audioClipTitle(), "Null Clip");
  // The look-up returns a pointer into s.containers, not a copy, so it must not outlive s. A kind
  // without a container gives null.
  EXPECT_EQ(s.GetClip(SfxType::Footstep), &steps);
  EXPECT_EQ(s.GetClip(SfxType::BuyObject), nullptr);

  // Written JSON is compared with written JSON, not with the input, so shorthand such as the flag
  // number need not come back as it was spelled.
  const SfxSettings again = SfxSettings::FromJson(s.ToJson());
  EXPECT_EQ(again.ToJson(), s.ToJson());
}

TEST_F(SfxSettingsTest, AWrongEntryIsLeftOutNamingTheFieldAndTheOthersStay) {
  ph::LogCapture log;
  // The range with one number and the unknown group each cost their container. Fanfare has only
  // faults that earn a warning, so it stays.
  const SfxSettings s = SfxSettings::FromJson(nlohmann::json::parse(R"({
    "enabled": "yes",
    "containers": [
      {"name": "BuyObject", "clips": [{"audioClip": "buy_object"}]},
      {"name": "TakeMoney", "volume": {"isRandom": true, "randomMinMax": [0.5]}},
      {"name": "Footstep", "sfxGroup": "Voices"},
      {"name": "Fanfare", "clips": [{"audioClip": "no_such_clip"}], "colour": 1}
    ]})"));
  // The wrong type costs this one field, which keeps its default of true; the containers beside it
  // are still read.
  EXPECT_TRUE(s.enabled);
  ASSERT_EQ(s.containers.size(), 2u);
  EXPECT_EQ(s.containers[0].name, "BuyObject");
  EXPECT_EQ(s.containers[1].name, "Fanfare");
  // The pointers count entries as they stand in the file: Fanfare is logged as containers/3
  // although it ends up at index 1.
  const char* expected[][2] = {
      {"E", "SfxSettings: #/sfx/enabled: must be a bool, not a string; the default is kept."},
      {"E",
       "SfxSettings: #/sfx/containers/1/volume/randomMinMax: must be a list of two numbers; "
       "that entry is left out."},
      {"E",
       "SfxSettings: #/sfx/containers/2/sfxGroup: must be \"Default\" or \"Music\"; that "
       "entry is left out."},
      {"W",
       "SfxSettings: #/sfx/containers/3/clips/0/audioClip names no clip \"no_such_clip\"; it "
       "plays nothing."},
      {"W",
       "SfxSettings: #/sfx/containers/3/name \"Fanfare\" is not a sound-effect kind; the "
       "entry is never used."},
      {"W", "SfxSettings: unknown setting '#/sfx/containers/3/colour' is ignored."},
  };
  for (const auto& [level, line] : expected)
    EXPECT_TRUE(log.Contains(level[0] == 'E' ? ph::LogLevel::Error : ph::LogLevel::Warning, line))
        << line;
  // The only TakeMoney entry was left out above, so the kind has no clip and gets a warning of its
  // own.
  EXPECT_TRUE(log.Contains(ph::LogLevel::Warning,
                           "SfxSettings: no clip is configured for TakeMoney; it plays nothing."));
}

TEST_F(SfxSettingsTest, NamesFromTheFileAreQuotedShortAndTheFileIsNamed) {
  ph::LogCapture log;
  // A name of 1,048,576 characters, of which the log may quote the first 32 followed by "...".
  const std::string name(1 << 20, 'n');
  // The extra pair of braces makes "containers" a list holding one object; with one pair fewer it
  // would be an object itself.
  SfxSettings::FromJson({{"containers", {{{"name", name}}}}}, {}, "Settings.json");
  const std::string line = "SfxSettings: #/sfx/containers/0/name \"" + std::string(32, 'n') +
                           "...\" is not a "
                           "sound-effect kind; the entry is never used.";
  EXPECT_TRUE(log.Contains(ph::LogLevel::Warning, line));
  for (const auto& l : log.Lines()) EXPECT_LT(l.text.size(), 200u);
  SfxSettings::FromJson({{"groups", 1}}, {}, "Settings.json");
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error,
                           "SfxSettings: Settings.json: #/sfx/groups: must "
                           "be a list, not an integer; the default is kept."));
}

TEST_F(SfxSettingsTest, TheGamesAssetConfiguresEveryKindWithRealClips) {
  BasaltSettings::SetAssetsDir(PARKHAND_SOURCE_DIR "/assets");
  ph::LogCapture log;
  const SfxSettings& s = SfxSettings::Current();
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.level, ph::LogLevel::Info) << "while reading the asset: " << line.text;

  std::set<std::string> clipNames;
  for (SfxType type : AllSfxTypes()) {
    SCOPED_TRACE(std::string(ToString(type)));
    const SFXContainer* c = s.GetClip(type);
    // These checks must be ASSERTs, since the lines after them dereference c and use the clip.
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->clips.empty());
    for (const SFXClip& clip : c->clips) {
      ASSERT_TRUE(clip.audioClip);
      EXPECT_GT(clip.audioClip.Length(), 0.02);
      EXPECT_LT(clip.audioClip.Length(), 1.5);
      clipNames.insert(clip.audioClip.Name());
    }
  }
  EXPECT_EQ(s.GetClip(SfxType::TakeMoney)->clips.size(), 2u);
  EXPECT_TRUE(s.GetClip(SfxType::Footstep)->pitch.isRandom);
  // The set holds a shared name once, so two kinds using the same clip would bring the count below
  // 9.
  EXPECT_EQ(clipNames.size(), 9u) << "each kind has clips of its own";
  // Read once and kept while the section stays the same.
  EXPECT_EQ(&SfxSettings::Current(), &s);
}

}  // namespace
}  // namespace basalt::test
