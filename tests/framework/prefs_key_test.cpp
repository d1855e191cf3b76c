/*
 * Checks PrefsKey as plain data: what follows from its data type, what the factories fill in,
 * which keys are built in, and how key type names turn into text and back. No engine is needed,
 * since no value is stored or loaded. Some checks go by position in the enum or in the built-in
 * list, so reordering either one breaks them.
 */
#include "framework/data/prefs_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basalt {
namespace {

TEST(PrefsKeyTest, DerivedMembersFollowTheDataType) {
  struct Case {
    PrefsDataType type;
    const char* prefsType;
    const char* typeAsString;
  };
  // Bool is stored as Int and Json as String, so PrefsType alone cannot tell them from real ints
  // and strings. TypeAsString keeps the difference and, for Json, returns the key's own jsonType.
  const Case cases[] = {{PrefsDataType::Int, "Int", "int"},
                        {PrefsDataType::Float, "Float", "float"},
                        {PrefsDataType::String, "String", "string"},
                        {PrefsDataType::Bool, "Int", "bool"},
                        {PrefsDataType::Json, "String", "Inventory"}};
  for (const Case& c : cases) {
    PrefsKey key;
    key.dataType = c.type;
    // Set for every case, to show that the other data types ignore it.
    key.jsonType = "Inventory";
    EXPECT_EQ(key.PrefsType(), c.prefsType);
    EXPECT_EQ(key.TypeAsString(), c.typeAsString);
    EXPECT_EQ(key.IsJson(), c.type == PrefsDataType::Json);
    const std::vector<bool> draws{key.DrawDefaultInt(), key.DrawDefaultFloat(),
                                  key.DrawDefaultString(), key.DrawDefaultBool(),
                                  key.DrawDefaultJson()};
    // The flags are listed in enum order, so the one true flag must sit at the type's own number:
    // for Bool that is index 3, giving false, false, false, true, false.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(draws[i], i == static_cast<int>(c.type)) << i;
    // Without a default there is nothing to draw, so all five flags go false whatever the data
    // type.
    key.defaultValuePresent = false;
    EXPECT_FALSE(key.DrawDefaultInt() || key.DrawDefaultFloat() || key.DrawDefaultString() ||
                 key.DrawDefaultBool() || key.DrawDefaultJson());
  }
}

TEST(PrefsKeyTest, FactoriesMarkADefaultPresentExactlyWhenOneIsPassed) {
  const PrefsKey blank;
  EXPECT_EQ(blank.name, "KeyName");
  EXPECT_EQ(blank.defaultValueJson, "{\n}");

  PrefsKey i = PrefsKey::GetInt("A", 3, true);
  EXPECT_TRUE(i.defaultValuePresent && i.isEncrypted);
  EXPECT_EQ(i.defaultValueInt, 3);
  // An absent default is passed as nullopt and not as a special number, so 0 or false remain
  // usable as real defaults.
  EXPECT_FALSE(PrefsKey::GetInt("A", std::nullopt, false).defaultValuePresent);
  EXPECT_EQ(PrefsKey::GetFloat("F", 0.5f, false).defaultValueFloat, 0.5f);
  EXPECT_TRUE(PrefsKey::GetBool("B", true, false).defaultValueBool);
  EXPECT_FALSE(PrefsKey::GetBool("B", std::nullopt, false).defaultValuePresent);
  EXPECT_EQ(PrefsKey::GetString("S", "x", false).defaultValueString, "x");
  EXPECT_FALSE(PrefsKey::GetString("S", std::nullopt, false).defaultValuePresent);

  PrefsKey j = PrefsKey::GetJson("J", "Inventory", std::nullopt, false);
  EXPECT_EQ(j.dataType, PrefsDataType::Json);
  EXPECT_EQ(j.jsonType, "Inventory");
  // The text keeps its blank object when no default is passed, so only defaultValuePresent tells
  // whether the key has one.
  EXPECT_EQ(j.defaultValueJson, "{\n}");
  EXPECT_FALSE(j.defaultValuePresent);
  EXPECT_EQ(PrefsKey::GetJson("J", "T", "[]", false).defaultValueJson, "[]");
}

TEST(PrefsKeyTest, BuiltInKeysInOrderWithoutTheTutorialFlag) {
  std::vector<std::string> names;
  for (const PrefsKey& key : BuiltInPrefsKeys()) {
    names.push_back(key.name);
    EXPECT_FALSE(key.isEncrypted);
    EXPECT_TRUE(key.defaultValuePresent);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"AudioMasterVolume", "AudioMusicVolume", "AudioDefaultVolume",
                                      "AudioMasterMuted", "AudioMusicMuted", "AudioDefaultMuted",
                                      "VibroEnabled"}));
  // Index 6 is "VibroEnabled", 0 is "AudioMasterVolume" and 3 is "AudioMasterMuted", as in the
  // list above.
  EXPECT_TRUE(BuiltInPrefsKeys()[6].defaultValueBool);
  EXPECT_EQ(BuiltInPrefsKeys()[0].defaultValueFloat, 1.0f);
  EXPECT_EQ(BuiltInPrefsKeys()[0].dataType, PrefsDataType::Float);
  EXPECT_EQ(BuiltInPrefsKeys()[3].dataType, PrefsDataType::Bool);
}

TEST(PrefsKeyTest, KeyTypeNamesParseExactly) {
  EXPECT_EQ(ToString(PrefsKeyType::TutorialComplete), "TutorialComplete");
  // A value outside the enum is written as its number instead of failing.
  EXPECT_EQ(ToString(static_cast<PrefsKeyType>(42)), "42");
  EXPECT_EQ(ParsePrefsKeyType("AudioMusicMuted"), PrefsKeyType::AudioMusicMuted);
  // Parsing forgives nothing: wrong case, a leading space, a number and empty text each give no
  // value.
  for (const char* wrong : {"audioMusicMuted", " AudioMusicMuted", "4", ""})
    EXPECT_FALSE(ParsePrefsKeyType(wrong).has_value()) << wrong;
}

}  // namespace
}  // namespace basalt
