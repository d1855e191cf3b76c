/*
 * Checks the unguarded preference manager over a recording store. Integers, floats and strings go
 * straight to the store under the enumerator's name, while other types travel as JSON text through
 * the converter given to the manager. The tests also write to the store directly, to control what
 * the manager will find there.
 */
#include "framework/data/default_prefs_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

class DefaultPrefsManagerTest : public ::testing::Test {
 protected:
  // The store and the converter come before the manager, which is built from them and must not
  // outlive them.
  test::RecordingPrefsStore store;
  test::TextJsonConverter json;
  DefaultPrefsManager prefs{store, &json};
  ph::LogCapture log;

  size_t ErrorCount() const {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.level == ph::LogLevel::Error;
    return n;
  }
};

TEST_F(DefaultPrefsManagerTest, MapsOneToOneOntoTheStoreUnderTheEnumeratorName) {
  // Without a default an absent key reads as zero or as empty text, and none of these reads may
  // leave a write behind.
  EXPECT_EQ(prefs.GetInt(PrefsKeyType::VibroEnabled), 0);
  EXPECT_EQ(prefs.GetInt(PrefsKeyType::VibroEnabled, 1), 1);
  EXPECT_EQ(prefs.GetFloat(PrefsKeyType::AudioMusicVolume), 0.0f);
  EXPECT_EQ(prefs.GetString(PrefsKeyType::AudioMusicVolume), "");
  EXPECT_TRUE(store.writes.empty());

  prefs.SetInt(PrefsKeyType::VibroEnabled, 0);
  prefs.SetFloat(PrefsKeyType::AudioMusicVolume, 0.25f);
  prefs.SetString(PrefsKeyType::AudioDefaultVolume, "x");
  EXPECT_EQ(store.writes,
            (std::vector<std::string>{"int VibroEnabled=0", "float AudioMusicVolume=0.250000",
                                      "string AudioDefaultVolume=x"}));
  EXPECT_EQ(prefs.GetInt(PrefsKeyType::VibroEnabled, 1), 0);
  EXPECT_EQ(prefs.GetFloat(PrefsKeyType::AudioMusicVolume, 1.0f), 0.25f);
  EXPECT_TRUE(prefs.HasKey(PrefsKeyType::AudioDefaultVolume));
  prefs.DeleteKey(PrefsKeyType::AudioDefaultVolume);
  EXPECT_FALSE(prefs.HasKey(PrefsKeyType::AudioDefaultVolume));

  // Clear empties the whole store, the park's own keys too.
  store.SetInt("Money", 100);
  prefs.Clear();
  EXPECT_TRUE(store.Keys().empty());
}

TEST_F(DefaultPrefsManagerTest, JsonValuesRoundTripAndDefaultOnlyWhenNothingIsStored) {
  const std::map<std::string, int> fallback{{"d", 1}};
  EXPECT_EQ((prefs.Get<std::map<std::string, int>>(PrefsKeyType::TutorialComplete, fallback)),
            fallback);
  prefs.Set(PrefsKeyType::TutorialComplete, std::map<std::string, int>{{"a", 2}});
  EXPECT_EQ(store.GetString("TutorialComplete", ""), R"({"a":2})");
  EXPECT_EQ((prefs.Get<std::map<std::string, int>>(PrefsKeyType::TutorialComplete, fallback)),
            (std::map<std::string, int>{{"a", 2}}));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(DefaultPrefsManagerTest, ConversionErrorsAreLoggedAndGiveTheZeroValueNotTheDefault) {
  struct Case {
    const char* what;
    const char* stored;  // null: nothing stored
  };
  // Each stored text fails for all four types asked for below: the first does not parse, and the
  // second is an object, which is no int, list, bool or string.
  const Case cases[] = {{"malformed text", "{not json"},
                        {"value of another shape", R"({"a":1})"},
                        {"nothing stored, no default", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    log.Clear();
    if (c.stored) store.SetString("TutorialComplete", c.stored);
    if (c.stored) {
      // The defaults 7 and {5} are there to be ignored: stored text that cannot be converted gives
      // the zero value.
      EXPECT_EQ(prefs.Get<int>(PrefsKeyType::TutorialComplete, 7), 0);
      EXPECT_EQ(prefs.Get<std::vector<int>>(PrefsKeyType::TutorialComplete, {5}),
                std::vector<int>{});
      EXPECT_EQ(ErrorCount(), 2u);
    }
    EXPECT_EQ(prefs.Get<bool>(PrefsKeyType::TutorialComplete), false);
    EXPECT_EQ(prefs.Get<std::string>(PrefsKeyType::TutorialComplete), "");
    // Every failed Get logs one error. With text stored that is 2 + 2 = 4; with nothing stored
    // only the last two calls run, so 2.
    EXPECT_EQ(ErrorCount(), c.stored ? 4u : 2u);
  }
}

TEST_F(DefaultPrefsManagerTest, WithoutAConverterJsonCallsAreLoggedAndSkipped) {
  DefaultPrefsManager bare(store, nullptr);
  bare.Set(PrefsKeyType::TutorialComplete, 5);
  EXPECT_TRUE(store.writes.empty());
  // This text would convert to 5, so the 0 below shows that no conversion took place.
  store.SetString("TutorialComplete", "5");
  EXPECT_EQ(bare.Get<int>(PrefsKeyType::TutorialComplete), 0);
  EXPECT_EQ(ErrorCount(), 2u);
}

}  // namespace
}  // namespace basalt
