/*
 * Writes settings files into a temporary folder and checks what BasaltSettings makes of them: the
 * values read, the defaults used in their place and the lines logged. Instance() reads the file
 * when first asked and keeps the result, so a test that changes the file afterwards calls Unload()
 * before it asks again. The fixture gives each test its own folder, engine and log capture, and
 * points the reader at that folder before the test body runs. ExpectDefaults is the common
 * yardstick for files that yield nothing usable.
 */
#include "framework/basalt_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/json/library_json_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using basalt::BasaltSettings;
using ph::LogLevel;

// A fresh assets folder per test, read by the test's own engine.
class BasaltSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name does the
    // same for tests within one process.
    _dir = fs::temp_directory_path() /
           ("basalt_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed leaves its folder behind, and process ids are reused, so old content
    // is cleared before the folder is made.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    BasaltSettings::SetAssetsDir(_dir);
  }
  // remove_all deletes a symbolic link itself and leaves its target alone, which matters for the
  // test that links to /dev/zero.
  void TearDown() override { fs::remove_all(_dir); }

  fs::path File() const { return _dir / "BasaltSettings.json"; }
  void Write(const std::string& text) const {
    // Binary mode keeps the bytes exactly as given, which the column numbers and the invalid UTF-8
    // case rely on. The stream closes when the function returns, so the text is in the file before
    // a test calls Instance().
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Looks for part of a line at one level. An empty part is found in every line, so
  // Logged(LogLevel::Error, "") asks whether there was any error at all.
  bool Logged(LogLevel level, const std::string& part) const {
    for (const auto& line : _log.Lines())
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Searches the lines of every level, since a secret must not show up in a warning or an
  // information line either.
  bool LogMentions(const std::string& part) const {
    for (const auto& line : _log.Lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }

  ph::Engine _engine;  // the settings are those of its run
  fs::path _dir;
  // Declared after the engine, so it is constructed later: lines logged while the engine is being
  // made do not disturb the tests that expect an empty log.
  ph::LogCapture _log;
};

// Checks the defaults twice over: against values spelled out here, then as a whole.
void ExpectDefaults(const BasaltSettings& s) {
  EXPECT_EQ(s.initialization.mainAppInitializer, "");
  EXPECT_FALSE(s.sceneManagement.preloadFirstScene);
  EXPECT_EQ(s.sceneManagement.firstSceneLoadCondition, "");
  EXPECT_EQ(s.sceneManagement.firstScene, basalt::SceneName::Game);
  EXPECT_TRUE(s.sceneManagement.sceneEnums.empty());
  // GetKeys() joins the built-in keys with the custom ones, so without custom keys it equals the
  // built-in list.
  EXPECT_EQ(s.storage.GetKeys(), basalt::BuiltInPrefsKeys());
  EXPECT_TRUE(s.storage.customKeys.empty());
  EXPECT_EQ(s.storage.privateKey, basalt::StorageSettings::DefaultPrivateKey());
  EXPECT_EQ(s.json.client, "");
  EXPECT_TRUE(s.vibro.enabled);
  EXPECT_EQ(s.vibro.client, "");
  EXPECT_EQ(s.network.host, "google.com");
  EXPECT_TRUE(s.network.enabled);
  EXPECT_TRUE(s.sfxJson.is_null());
  // Comparing whole objects covers fields not listed above. The literals are still needed: if a
  // default itself changed, both sides of this comparison would change with it.
  EXPECT_EQ(s, BasaltSettings{});
}

TEST_F(BasaltSettingsTest, ConstantsAndBuiltInSecretsHaveTheirFixedShape) {
  EXPECT_EQ(BasaltSettings::Version, "2.0.0");
  EXPECT_EQ(BasaltSettings::ResourcesPath, "BasaltSettings");
  EXPECT_EQ(BasaltSettings::AssetFile(), File());
  const basalt::StorageSettings storage;
  EXPECT_EQ(storage.privateKey.size(), 20u);
  // The built-in words have the same 8 characters that the reader demands of words given in a
  // file.
  for (const auto& word : storage.saltWords) EXPECT_EQ(word.size(), 8u);
  // Fixed at build time: the same on every device and every run.
  EXPECT_EQ(storage.saltWords, basalt::StorageSettings::DefaultSaltWords());
}

TEST_F(BasaltSettingsTest, MissingFileGivesTheDefaults) {
  ExpectDefaults(BasaltSettings::Instance());
  // Only errors are ruled out here; the case without a folder, below, must log nothing at any
  // level.
  EXPECT_FALSE(Logged(LogLevel::Error, ""));
  // No folder at all (tests, tools): the defaults without a word.
  BasaltSettings::SetAssetsDir({});
  // Drops the lines of the first read, so the empty log below speaks for the second one alone.
  _log.Clear();
  ExpectDefaults(BasaltSettings::Instance());
  EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(BasaltSettingsTest, ReadsEverySectionOfAFile) {
  // The switches and names differ from what ExpectDefaults checks, so a section that was skipped
  // would show. The tenth salt word has one "a" fewer than the others, which keeps "aaaaaa10" at
  // the required 8 characters.
  Write(R"({
    "initialization": {"mainAppInitializer": "Loader"},
    "sceneManagement": {"preloadFirstScene": true, "firstSceneLoadCondition": "Cond",
                        "firstScene": "InitScene", "sceneEnums": ["InitScene", "Game"]},
    "storage": {"customKeys": [{"name": "TutorialComplete", "dataType": "Bool",
                                "isEncrypted": true, "defaultValueBool": true}],
                "privateKey": "abcdefghij0123456789",
                "saltWords": ["aaaaaaa1","aaaaaaa2","aaaaaaa3","aaaaaaa4","aaaaaaa5",
                              "aaaaaaa6","aaaaaaa7","aaaaaaa8","aaaaaaa9","aaaaaa10"]},
    "json": {"client": "EngineJsonClient"},
    "vibro": {"enabled": false, "client": "Buzz"},
    "network": {"host": "localhost", "enabled": false},
    "sfx": {"clips": [1, 2]}
  })");
  const BasaltSettings& s = BasaltSettings::Instance();
  EXPECT_EQ(s.initialization.mainAppInitializer, "Loader");
  EXPECT_TRUE(s.sceneManagement.preloadFirstScene);
  EXPECT_EQ(s.sceneManagement.firstSceneLoadCondition, "Cond");
  EXPECT_EQ(s.sceneManagement.firstScene, basalt::SceneName::InitScene);
  EXPECT_EQ(s.sceneManagement.sceneEnums, (std::vector<std::string>{"InitScene", "Game"}));
  ASSERT_EQ(s.storage.customKeys.size(), 1u);
  EXPECT_EQ(s.storage.customKeys[0].name, "TutorialComplete");
  EXPECT_EQ(s.storage.customKeys[0].dataType, basalt::PrefsDataType::Bool);
  EXPECT_TRUE(s.storage.customKeys[0].isEncrypted);
  EXPECT_TRUE(s.storage.customKeys[0].defaultValueBool);
  EXPECT_EQ(s.storage.GetKeys().size(), basalt::BuiltInPrefsKeys().size() + 1);
  EXPECT_EQ(s.storage.privateKey, "abcdefghij0123456789");
  EXPECT_EQ(s.storage.saltWords[9], "aaaaaa10");
  EXPECT_EQ(s.json.client, "EngineJsonClient");
  EXPECT_FALSE(s.vibro.enabled);
  EXPECT_EQ(s.vibro.client, "Buzz");
  EXPECT_EQ(s.network.host, "localhost");
  EXPECT_FALSE(s.network.enabled);
  // The sfx section is kept as raw JSON and only has to be an object. Its content is not judged
  // here: clips that are plain numbers pass without a log line.
  EXPECT_EQ(s.sfxJson, nlohmann::json({{"clips", {1, 2}}}));
  EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(BasaltSettingsTest, IsReadOnceAndKeptUntilUnloaded) {
  Write(R"({"json": {"client": "A"}})");
  const BasaltSettings& first = BasaltSettings::Instance();
  Write(R"({"json": {"client": "B"}})");
  // The file now says "B", yet the same object with "A" comes back: a later change on disk is not
  // noticed.
  EXPECT_EQ(&BasaltSettings::Instance(), &first);
  EXPECT_EQ(BasaltSettings::Instance().json.client, "A");
  // Drops the kept settings, so the next Instance() reads the file as it is by then.
  BasaltSettings::Unload();
  EXPECT_EQ(BasaltSettings::Instance().json.client, "B");
  BasaltSettings replaced;
  replaced.json.client = "C";
  // Puts settings in place without a file: Instance() gives "C" while the file still says "B".
  BasaltSettings::Use(replaced);
  EXPECT_EQ(BasaltSettings::Instance().json.client, "C");
}

struct BadFile {
  // Not owned. One case stores deep.c_str(), so that string has to outlive the table.
  const char* text;
  const char* line;  // the one error line, after "BasaltSettings: <file>: "
};

// Each file is bad in one place only, so whatever it loses, what is left are the defaults.
TEST_F(BasaltSettingsTest, EachBadFileGivesOneLineNamingTheFileThePointerAndTheFault) {
  // The two objects are levels 1 and 2, and the brackets start at column 15. The 62nd bracket, at
  // column 76, reaches level 64, and the 63rd, at column 77, is the first one too deep; that is
  // the column in the expected line.
  const std::string deep =
      "{\"sfx\": {\"a\": " + std::string(75000, '[') + std::string(75000, ']') + "}}";
  // The cases fall into two kinds. A fault in the text itself, or a top level that is no object,
  // costs the whole file, and the line ends in "using the defaults". A wrong value in well-formed
  // JSON costs its section, which the line names. Text faults also carry a line and column: the
  // repeated "client" is reported at column 34, the colon after the second name.
  const BadFile cases[] = {
      {"\x89PNG\r\n\x1a\n garbage",
       "#: line 1, column 1: not valid JSON (invalid value); using the defaults."},
      {"{\"json\": {\"client\": \"LibraryJsonClient\"},\n  oops}",
       "#: line 2, column 3: not valid JSON (missing a name for object member); using the "
       "defaults."},
      {"", "#: line 1, column 1: not valid JSON (the document is empty); using the defaults."},
      {"{\"json\": {\"client\": \"A\", \"client\": \"B\"}}",
       "#/json/client: line 1, column 34: the member name \"client\" appears twice; using the "
       "defaults."},
      {"{\"json\": {\"client\": \"\xC0\xAF\"}}",
       "#/json/client: line 1, column 25: a string is not valid UTF-8; using the defaults."},
      {"{\"storage\": {\"customKeys\": [{\"defaultValueFloat\": 1e400}]}}",
       "#/storage/customKeys/0/defaultValueFloat: line 1, column 51: not valid JSON (number too "
       "big to be stored in double); using the defaults."},
      {deep.c_str(),
       "#/sfx/a/0/0/0/0/0/0/0/0/0/0/...: line 1, column 77: nested deeper than 64 levels; "
       "using the defaults."},
      {"[1, 2]", "#: must be an object, not a list; using the defaults."},
      {R"({"sceneManagement": {"preloadFirstScene": "yes"}})",
       "#/sceneManagement/preloadFirstScene: must be a bool, not a string; section "
       "'sceneManagement' uses its defaults."},
      {R"({"sceneManagement": {"firstScene": "Lobby"}})",
       "#/sceneManagement/firstScene: must be a scene name (\"InitScene\" or \"Game\"); section "
       "'sceneManagement' uses its defaults."},
      {R"({"sceneManagement": {"firstScene": 1}})",
       "#/sceneManagement/firstScene: must be a scene name (\"InitScene\" or \"Game\"); section "
       "'sceneManagement' uses its defaults."},
      {R"({"sceneManagement": {"sceneEnums": ["Game", 2]}})",
       "#/sceneManagement/sceneEnums/1: must be a string, not an integer; section "
       "'sceneManagement' uses its defaults."},
      {R"({"initialization": {"mainAppInitializer": null}})",
       "#/initialization/mainAppInitializer: must be a string, not null; section "
       "'initialization' uses its defaults."},
      {R"({"json": []})",
       "#/json: must be an object, not a list; section 'json' uses its defaults."},
      {R"({"json": {"client": 3}})",
       "#/json/client: must be a string, not an integer; section 'json' uses its defaults."},
      {R"({"vibro": {"enabled": 1}})",
       "#/vibro/enabled: must be a bool, not an integer; section 'vibro' uses its defaults."},
      {R"({"network": {"host": ""}})",
       "#/network/host: must be a host name, not empty; section 'network' uses its defaults."},
      {R"({"storage": {"customKeys": [{"name": "A"}, {"name": 5}]}})",
       "#/storage/customKeys/1/name: must be a string, not an integer; section 'storage' uses "
       "its defaults."},
      {R"({"storage": {"customKeys": [{"dataType": "Double"}]}})",
       "#/storage/customKeys/0/dataType: must be one of \"Int\", \"Float\", \"String\", "
       "\"Bool\", \"Json\"; section 'storage' uses its defaults."},
      {R"({"storage": {"customKeys": [{"defaultValueInt": 2.5}]}})",
       "#/storage/customKeys/0/defaultValueInt: must be a 32-bit integer, not a number; section "
       "'storage' uses its defaults."},
      {R"({"storage": {"customKeys": [{"defaultValueInt": 3000000000}]}})",
       "#/storage/customKeys/0/defaultValueInt: must be a 32-bit integer; section 'storage' "
       "uses its defaults."},
      {R"({"storage": {"customKeys": {}}})",
       "#/storage/customKeys: must be a list of keys, not an object; section 'storage' uses its "
       "defaults."},
      {R"({"storage": {"saltWords": ["aaaaaaa1"]}})",
       "#/storage/saltWords: must be a list of 10 words of 8 letters and digits; section "
       "'storage' uses its defaults."},
      {R"({"sfx": 3})",
       "#/sfx: must be an object, not an integer; section 'sfx' uses its defaults."},
  };
  for (const auto& c : cases) {
    // Cut to 80 characters because the deeply nested case is over 150,000 characters long and
    // would flood a failure message.
    SCOPED_TRACE(std::string(c.text).substr(0, 80));
    Write(c.text);
    // Without this, Instance() would return the settings kept from the previous case and never
    // look at the new file.
    BasaltSettings::Unload();
    // Cleared just before the read, so the count below covers this case alone.
    _log.Clear();
    ExpectDefaults(BasaltSettings::Instance());
    // An ASSERT, because the next lines index the first entry. It also ends the whole test, so the
    // cases after a failing one are not run.
    ASSERT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(_log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(_log.Lines()[0].text, "BasaltSettings: " + File().string() + ": " + c.line);
  }
}

TEST_F(BasaltSettingsTest, AWrongValueCostsItsSectionOnly) {
  // Two sections hold a wrong value each, and the other three are valid and differ from their
  // defaults or from being absent.
  Write(R"({
    "sceneManagement": {"preloadFirstScene": "false", "firstScene": "InitScene"},
    "json": {"client": "LibraryJsonClient"},
    "vibro": {"enabled": false, "client": "Buzz"},
    "network": {"host": "", "enabled": false},
    "sfx": {"enabled": false}
  })");
  const BasaltSettings& s = BasaltSettings::Instance();
  // The firstScene given beside the wrong value was valid but is lost with it: a section is taken
  // whole or not at all.
  EXPECT_EQ(s.sceneManagement, basalt::SceneManagementSettings{});
  EXPECT_EQ(s.network, basalt::NetworkSettings{});
  EXPECT_EQ(s.json.client, "LibraryJsonClient");
  EXPECT_FALSE(s.vibro.enabled);
  EXPECT_EQ(s.sfxJson, nlohmann::json({{"enabled", false}}));
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "#/sceneManagement/preloadFirstScene: must be a bool, "
                     "not a string; section 'sceneManagement' uses its "
                     "defaults."));
  EXPECT_TRUE(Logged(LogLevel::Error, "section 'network' uses its defaults."));
  size_t errors = 0;
  // Each comparison adds 0 or 1. The total must be 2, one line for each faulty section and none
  // for the valid ones.
  for (const auto& line : _log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 2u);
}

TEST_F(BasaltSettingsTest, AFileThatIsNoRegularFileOrTooLargeIsNotReadAtAll) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);  // would block a plain open for good
  ExpectDefaults(BasaltSettings::Instance());
  EXPECT_TRUE(Logged(LogLevel::Error, "BasaltSettings: " + File().string() +
                                          " cannot be read: not a regular file; using the "
                                          "defaults."));
  // The name has to be free again, since create_symlink fails when something already exists at
  // that path.
  fs::remove(File());
  fs::create_symlink("/dev/zero", File());  // would never end
  BasaltSettings::Unload();
  ExpectDefaults(BasaltSettings::Instance());
  EXPECT_TRUE(Logged(LogLevel::Error, File().string() + " cannot be read: not a regular file"));
  // The link must go before Write runs: opening it for writing would follow it to /dev/zero and
  // leave no settings file behind.
  fs::remove(File());
  // This is valid JSON with 5,242,880 characters in one string, so the limit of 4,194,304 bytes is
  // the only ground for refusing it.
  Write("{\"json\": {\"client\": \"" + std::string(5u << 20, 'x') + "\"}}");
  BasaltSettings::Unload();
  ExpectDefaults(BasaltSettings::Instance());
  EXPECT_TRUE(
      Logged(LogLevel::Error, File().string() + " cannot be read: larger than 4194304 bytes"));
}

// Each made-up secret contains "Hush", so one search of the log covers them all. The first key is
// 12 characters long instead of 20. The second has the right length but is followed by a stray
// "!", which tempts a parser to quote the text around the fault. The salt words have 6 characters
// instead of 8.
TEST_F(BasaltSettingsTest, SecretsNeverReachTheLog) {
  // A key of the wrong length, and a parse fault right next to a key.
  const char* texts[] = {
      R"({"storage": {"privateKey": "HushHushHush"}})",
      R"({"storage": {"privateKey": "HushHushHushHush1234" !}})",
      R"({"storage": {"saltWords": ["HushW1","HushW2","HushW3","HushW4","HushW5",
                                    "HushW6","HushW7","HushW8","HushW9","Hush!!"]}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Write(text);
    BasaltSettings::Unload();
    _log.Clear();
    ExpectDefaults(BasaltSettings::Instance());
    // Shows that the fault was reported and the file named, so the next check does not pass merely
    // because nothing was logged.
    EXPECT_TRUE(Logged(LogLevel::Error, File().string()));
    EXPECT_FALSE(LogMentions("Hush"));
  }
  // After the last fault the settings hold the built-in key again, and that one must stay out of
  // the log too.
  EXPECT_FALSE(LogMentions(basalt::StorageSettings::DefaultPrivateKey()));
}

TEST_F(BasaltSettingsTest, UnreadableFileIsTreatedAsMissing) {
  // A folder is found under the name but cannot be read as a file, so this is a different case
  // from a missing file.
  fs::create_directories(File());  // a folder where the file should be
  ExpectDefaults(BasaltSettings::Instance());
  // The defaults are the same as for a missing file, but here an error is logged.
  EXPECT_TRUE(Logged(LogLevel::Error, File().string() + " cannot be read: not a regular file"));
}

TEST_F(BasaltSettingsTest, UnknownSettingIsWarnedAboutAndIgnored) {
  // A misspelled name counts as an unknown setting, so preloadFirstScene keeps its default of
  // false although the file says true.
  Write(R"({"sceneManagement": {"preloadFirstScen": true}, "extra": 1})");
  ExpectDefaults(BasaltSettings::Instance());
  // Both warnings give the full pointer, which tells a stray name inside a section from one at the
  // top level.
  const std::string prefix = "BasaltSettings: " + File().string() + ": ";
  EXPECT_TRUE(_log.Contains(LogLevel::Warning,
                            prefix + "unknown setting '#/sceneManagement/preloadFirstScen' is "
                                     "ignored."));
  EXPECT_TRUE(_log.Contains(LogLevel::Warning, prefix + "unknown setting '#/extra' is ignored."));
  EXPECT_FALSE(Logged(LogLevel::Error, ""));
}

TEST_F(BasaltSettingsTest, WrittenSettingsReadBackEqual) {
  BasaltSettings s;
  s.initialization.mainAppInitializer = "Loader";
  s.sceneManagement.preloadFirstScene = true;
  s.sceneManagement.sceneEnums = {"InitScene", "Game"};
  s.storage.customKeys = {basalt::PrefsKey::GetJson("TutorialComplete", "Progress", "{}", true)};
  // With one default key fewer than built in, the result is equal only if the written list is read
  // back as it stands and not filled up again.
  s.storage.defaultKeys.pop_back();
  s.json.client = "EngineJsonClient";
  s.vibro.enabled = false;
  s.network.host = "localhost";
  s.sfxJson = {{"volume", 0.5}};
  // No Unload is needed before the comparison, because nothing in this test has called Instance()
  // yet.
  Write(s.ToJson().dump(2));
  EXPECT_EQ(BasaltSettings::Instance(), s);
}

TEST_F(BasaltSettingsTest, TheGamesAssetConfiguresTheLibraryClientAndTheDeviceVibration) {
  // Replaces the temporary folder set in SetUp. TearDown still deletes only _dir, so the game's
  // real assets are left alone.
  BasaltSettings::SetAssetsDir(fs::path(PARKHAND_SOURCE_DIR) / "assets");
  const BasaltSettings& s = BasaltSettings::Instance();
  EXPECT_EQ(s.json.client, basalt::LibraryJsonClient::kTemplateName);
  EXPECT_TRUE(s.vibro.enabled);
  EXPECT_EQ(s.vibro.client, "FerroxVibroClient");
  EXPECT_EQ(s.sceneManagement.firstScene, basalt::SceneName::Game);
  // A file without an sfx section would leave this null, as ExpectDefaults shows.
  EXPECT_TRUE(s.sfxJson.is_object());
  EXPECT_TRUE(s.network.enabled);
  // Its secrets are the built-in ones, not copies in the file.
  EXPECT_EQ(s.storage, basalt::StorageSettings{});
  // The shipped file must be read without a single line, so an unknown setting in it fails this
  // test even though it would only be a warning.
  EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(BasaltSettingsTest, TemplateNamesResolveThroughTheEngine) {
  ph::Engine engine;
  // The template's function does nothing, since only the look-up by name is tested.
  engine.RegisterTemplate({"Known", [](ph::Node&) {}});
  EXPECT_NE(BasaltSettings::FindTemplate(engine, "Known", "json.client"), nullptr);
  // An empty name means that no template was chosen: the answer is null without a complaint. The
  // log is checked before the next look-up, which does write a line.
  EXPECT_EQ(BasaltSettings::FindTemplate(engine, "", "json.client"), nullptr);
  EXPECT_TRUE(_log.Lines().empty());
  // The last argument plays its part in the message, where it tells the reader which setting holds
  // the wrong name.
  EXPECT_EQ(BasaltSettings::FindTemplate(engine, "Unknown", "vibro.client"), nullptr);
  EXPECT_TRUE(_log.Contains(LogLevel::Error,
                            "BasaltSettings: template 'Unknown' named by 'vibro.client' is not "
                            "registered; using none."));
}

}  // namespace
