/*
 * Runs the data service inside real engines and checks how it comes into being, what its container
 * writes to the preference store and which manager answers for which key. StartEngine installs a
 * store and settings, after which a test reaches the service through DataManager::Instance or adds
 * the component to a node itself. Results are judged by the recorded writes, the captured log and
 * the values read back. The last test uses the SQLite store instead and reads its file over a
 * separate connection.
 */
#include "framework/data/data_manager.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "framework/basalt_settings.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"

namespace basalt {
namespace {

constexpr const char* kHotMessage = "DataManager wasn't created. Creating hot instance.";

// Each test runs its own engines, each with the store and the settings it is given.
class DataManagerTest : public ::testing::Test {
 protected:
  // A fresh engine over `backend`, or over a new recording store (then `store`).
  ph::Engine& StartEngine(std::vector<PrefsKey> customKeys = {},
                          std::unique_ptr<ph::IPrefsStore> backend = nullptr) {
    // Destroyed before the next one is made, so two engines never overlap when a test calls this
    // again; assigning alone would build the new one first.
    engine.reset();
    engine = std::make_unique<ph::Engine>();
    store = nullptr;
    if (!backend) {
      auto recording = std::make_unique<test::RecordingPrefsStore>();
      // Taken before the move, because PrefsBackend receives the ownership. With a backend from
      // the caller the pointer stays null.
      store = recording.get();
      backend = std::move(recording);
    }
    // Backend and settings must be in place before the test first asks for the service, since that
    // request is what creates it.
    PrefsBackend::Set(std::move(backend));
    BasaltSettings settings;
    settings.json.client = LibraryJsonClient::kTemplateName;
    settings.storage.customKeys = std::move(customKeys);
    BasaltSettings::Use(std::move(settings));
    RegisterJsonClientTemplates(*engine);
    return *engine;
  }

  // Counts captured errors whatever their text, each comparison adding 0 or 1, so an unexpected
  // error shows up as well as an expected one.
  size_t ErrorCount() const {
    size_t n = 0;
    for (const auto& line : log.Lines()) n += line.level == ph::LogLevel::Error;
    return n;
  }

  // Declared before the engine and so destroyed after it: lines logged while the engine shuts down
  // still meet a live capture.
  ph::LogCapture log;
  test::RecordingPrefsStore* store = nullptr;
  std::unique_ptr<ph::Engine> engine;
};

TEST_F(DataManagerTest, HotInstanceIsCreatedOnceWithItsMessageThenStaysSilent) {
  ph::Engine& e = StartEngine();
  IDataManager& first = DataManager::Instance();
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, kHotMessage), 1u);
  ph::Node* node = e.PersistentScene().Find("DataManager_HOT_INSTANCE");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetComponent<DataManager>(), &first);

  e.Step(1.0 / 60);
  EXPECT_EQ(&DataManager::Instance(), &first);
  // A service placed later gives way to the one in charge.
  ph::Ref<ph::Node> late(e.CreateNode("DataManager"));
  late->AddComponent<DataManager>();
  e.Step(1.0 / 60);
  // The reference turns false once its node is destroyed, so the whole latecomer node has to go
  // within one step, not just its component.
  EXPECT_FALSE(late);
  EXPECT_EQ(&DataManager::Instance(), &first);
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, kHotMessage), 1u);
  EXPECT_EQ(ErrorCount(), 0u);
}

// A scene started without the boot, or a template, whose builder reads a stored value: the
// service made on the spot is set up before the builder uses it.
TEST_F(DataManagerTest, AHotInstanceAskedForWhileBuildingIsSetUpWhenHandedOut) {
  for (const bool inScene : {true, false}) {
    SCOPED_TRACE(inScene ? "scene builder" : "template builder");
    ph::Engine& e = StartEngine();
    std::vector<bool> read;
    const auto build = [&read](ph::Node& node) {
      // Nothing is stored, so true is the default of this property. Getting it here shows that the
      // container already answers in the middle of a build, before any later step.
      read.push_back(DataManager::Instance().DataContainer().VibroEnabled());
      node.CreateChild("Built");
    };
    if (inScene) {
      e.RegisterScene("Game", [&](ph::Scene& s) { build(s.CreateNode("Root")); });
      e.LoadScene("Game");
      e.Step(1.0 / 60);
    } else {
      e.Instantiate(ph::Template{"Thing", build});
    }
    EXPECT_EQ(read, std::vector<bool>{true});
    EXPECT_NE(e.PersistentScene().Find("DataManager_HOT_INSTANCE"), nullptr);
    e.Step(1.0 / 60);
    // Another step must not run the builder again.
    EXPECT_EQ(read.size(), 1u);
  }
  // The log is not cleared between the passes, and each pass has a new engine that needs its own
  // hot instance: 1 + 1 = 2.
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, kHotMessage), 2u);
}

TEST_F(DataManagerTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
  // The test places the service itself, so no hot instance is needed, and the container is read
  // right after AddComponent without a step in between.
  DataManager& service = StartEngine().CreateNode("DataManager").AddComponent<DataManager>();
  DataContainer& data = service.DataContainer();
  EXPECT_EQ(data.AudioMasterVolume(), 1.0f);
  EXPECT_EQ(data.AudioMusicVolume(), 1.0f);
  EXPECT_EQ(data.AudioDefaultVolume(), 1.0f);
  EXPECT_FALSE(data.AudioMasterMuted());
  EXPECT_FALSE(data.AudioMusicMuted());
  EXPECT_FALSE(data.AudioDefaultMuted());
  EXPECT_TRUE(data.VibroEnabled());
  EXPECT_FALSE(data.TutorialComplete());
  engine->Step(1.0 / 60);
  // The message is evaluated only when the check fails, that is when there is a first write to
  // show.
  EXPECT_TRUE(store->writes.empty()) << store->writes.front();
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, kHotMessage), 0u);
}

TEST_F(DataManagerTest, EachPropertyWritesItsOwnKeyAtOnceAndReadsItBack) {
  StartEngine();
  DataContainer& data = DataManager::Instance().DataContainer();
  // Each case sets a value that differs from the default of its key, so a getter that ignored the
  // store would fail. The volumes 0.25, 0.5 and 0 are exact in binary, which lets them be compared
  // with == and printed without rounding.
  struct Case {
    std::function<void()> set;
    std::string write;
    std::function<bool()> readsBack;
  };
  const std::vector<Case> cases = {
      {[&] { data.SetAudioMasterVolume(0.25f); }, "float AudioMasterVolume=0.250000",
       [&] { return data.AudioMasterVolume() == 0.25f; }},
      {[&] { data.SetAudioMusicVolume(0.5f); }, "float AudioMusicVolume=0.500000",
       [&] { return data.AudioMusicVolume() == 0.5f; }},
      {[&] { data.SetAudioDefaultVolume(0.0f); }, "float AudioDefaultVolume=0.000000",
       [&] { return data.AudioDefaultVolume() == 0.0f; }},
      {[&] { data.SetAudioMasterMuted(true); }, "int AudioMasterMuted=1",
       [&] { return data.AudioMasterMuted(); }},
      {[&] { data.SetAudioMusicMuted(true); }, "int AudioMusicMuted=1",
       [&] { return data.AudioMusicMuted(); }},
      {[&] { data.SetAudioDefaultMuted(true); }, "int AudioDefaultMuted=1",
       [&] { return data.AudioDefaultMuted(); }},
      {[&] { data.SetVibroEnabled(false); }, "int VibroEnabled=0",
       [&] { return !data.VibroEnabled(); }},
      {[&] { data.SetTutorialComplete(true); }, "int TutorialComplete=1",
       [&] { return data.TutorialComplete(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    // Cleared so that the comparison covers this setter alone: exactly one line, with no
    // transaction around it and no other key touched.
    store->writes.clear();
    c.set();
    EXPECT_EQ(store->writes, std::vector<std::string>{c.write});
    EXPECT_TRUE(c.readsBack());
  }
  // Any integer but 0 is true; no cache stands between the store and the property.
  store->SetInt("TutorialComplete", 7);
  EXPECT_TRUE(data.TutorialComplete());
  store->SetInt("VibroEnabled", 0);
  EXPECT_FALSE(data.VibroEnabled());
  // The stored 0 read as false just before; with the key gone the default, true, must return.
  store->DeleteKey("VibroEnabled");
  EXPECT_TRUE(data.VibroEnabled());
}

TEST_F(DataManagerTest, ManagersAreFoundByContainerTypeAndByRegisteredKey) {
  // The last argument asks for the guarded manager, which is why this key is expected there while
  // the default keys are expected in the open one.
  StartEngine({PrefsKey::GetBool("TutorialComplete", false, true)});
  IDataManager& data = DataManager::Instance();
  IPrefsManager* open = &data.DefaultPrefsManager();
  IPrefsManager* guarded = &data.EncryptedPrefsManager();
  EXPECT_NE(open, guarded);
  EXPECT_EQ(data.GetManager(PrefsContainerType::Open), open);
  EXPECT_EQ(data.GetManager(PrefsContainerType::Encrypted), guarded);
  // A container type with no manager gives null, not a fallback to one of the two.
  EXPECT_EQ(data.GetManager(static_cast<PrefsContainerType>(2)), nullptr);
  for (const PrefsKey& key : StorageSettings::GetDefaultKeys())
    EXPECT_EQ(data.GetManager(*ParsePrefsKeyType(key.name)), open) << key.name;
  EXPECT_EQ(data.GetManager(PrefsKeyType::TutorialComplete), guarded);

  // Both managers convert through the JSON service's client.
  const IJsonConverter* client = JsonManager::Instance().Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(DataManager::HotInstance().DefaultJsonConverter(), client);
  EXPECT_EQ(open->JsonConverter(), client);
  EXPECT_EQ(guarded->JsonConverter(), client);
  // A vector has no store type of its own, so this passes through the shared client as text and
  // then through the guard.
  guarded->Set(PrefsKeyType::TutorialComplete, std::vector<int>{4, 2});
  EXPECT_EQ(guarded->Get<std::vector<int>>(PrefsKeyType::TutorialComplete),
            (std::vector<int>{4, 2}));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(DataManagerTest, AStorageKeyThatIsNotBuiltInStopsTheRegistrationThere) {
  struct Case {
    std::vector<PrefsKey> customKeys;
    std::string error;
    bool tutorialRegistered;
  };
  // Keys are registered in order up to the first bad one. In the first case "Money" comes first,
  // so the valid TutorialComplete behind it is lost; in the second the name differs only in the
  // case of one letter. In the third TutorialComplete precedes the clash with the built-in
  // VibroEnabled and so stays registered.
  const std::vector<Case> cases = {
      {{PrefsKey::GetInt("Money", 0, false), PrefsKey::GetBool("TutorialComplete", false, true)},
       "Storage key \"Money\" is not a built-in key name; it and the keys after it are not "
       "registered.",
       false},
      {{PrefsKey::GetBool("tutorialComplete", false, false)},
       "Storage key \"tutorialComplete\" is not a built-in key name; it and the keys after it "
       "are not registered.",
       false},
      {{PrefsKey::GetBool("TutorialComplete", false, true),
        PrefsKey::GetBool("VibroEnabled", true, true)},
       "Storage key \"VibroEnabled\" is registered twice; it and the keys after it are not "
       "registered.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    log.Clear();
    StartEngine(c.customKeys);
    // Registration happens when the service is created, so the error is looked for after this
    // call.
    IDataManager& data = DataManager::Instance();
    EXPECT_TRUE(log.Contains(ph::LogLevel::Error, c.error));
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_EQ(data.GetManager(PrefsKeyType::TutorialComplete) != nullptr, c.tutorialRegistered);
    // The keys before it stay registered, the duplicate keeps its first manager, and the
    // service works on.
    EXPECT_EQ(data.GetManager(PrefsKeyType::VibroEnabled), &data.DefaultPrefsManager());
    data.DataContainer().SetVibroEnabled(false);
    EXPECT_FALSE(data.DataContainer().VibroEnabled());
  }
}

// The keys of the prefs table, read straight from the file as the sqlite3 tool would.
std::set<std::string> KeysInFile(const std::filesystem::path& file) {
  // A failed open or prepare also gives an empty set, so the caller asserts that the file exists
  // before it expects no keys.
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "select key from prefs", -1, &select, nullptr) == SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW)
        keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    }
    // The statement goes before the connection, because sqlite3_close refuses while one is still
    // open. Finalizing null does nothing, which covers a failed prepare.
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return keys;
}

TEST_F(DataManagerTest, SqliteStoreKeepsNothingOnAFreshRunAndEverythingWrittenAcrossAReopen) {
  const std::filesystem::path dir = test::MakeTempDir();
  const std::filesystem::path file = dir / "prefs.sqlite3";
  {
    StartEngine({}, ph::OpenPrefsStore(dir));
    DataContainer& data = DataManager::Instance().DataContainer();
    EXPECT_TRUE(data.VibroEnabled());
    EXPECT_EQ(data.AudioMusicVolume(), 1.0f);
    EXPECT_FALSE(data.TutorialComplete());
    engine->Step(1.0 / 60);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Reading three properties has created the file but stored none of the defaults.
    EXPECT_TRUE(KeysInFile(file).empty());

    data.SetAudioMusicVolume(0.4567f);
    data.SetTutorialComplete(true);
    // The guarded manager adds a digest and a salt index beside the value. With one row for each
    // of the two plain setters, that makes 2 + 3 = 5 keys in the file.
    DataManager::Instance().EncryptedPrefsManager().SetInt(PrefsKeyType::AudioMasterMuted, 5);
    engine.reset();  // closes the file
  }
  EXPECT_EQ(
      KeysInFile(file),
      (std::set<std::string>{"AudioMusicVolume", "TutorialComplete", "AudioMasterMuted",
                             "AudioMasterMuted_encryption_check", "AudioMasterMuted_used_key"}));

  StartEngine({}, ph::OpenPrefsStore(dir));
  IDataManager& data = DataManager::Instance();
  // Compared exactly, although 0.4567 has no exact binary form: the store must return the same
  // float it was given.
  EXPECT_EQ(data.DataContainer().AudioMusicVolume(), 0.4567f);
  EXPECT_TRUE(data.DataContainer().TutorialComplete());
  EXPECT_TRUE(data.DataContainer().VibroEnabled());
  // The default 7 differs from the stored 5, so a record refused after the reopen would show.
  EXPECT_EQ(data.EncryptedPrefsManager().GetInt(PrefsKeyType::AudioMasterMuted, 7), 5);
  EXPECT_EQ(ErrorCount(), 0u);
  engine.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace basalt
