/*
 * Runs the vibration service against an engine whose haptics are recorded, and checks which haptic
 * calls, preference writes, events and log lines a request leaves behind. Start installs a
 * preference store and settings through static setters, then builds the JSON and data managers;
 * the service comes last, through CreateVibro or on demand through Instance, so what it reads is
 * in place when it wakes. Start also destroys the previous run first, which is how a test plays a
 * restart over the same saved file. The recorder and the store are watched through raw pointers to
 * objects owned elsewhere.
 */
#include "framework/vibro/vibro_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data_test_support.h"
#include "framework/basalt_settings.h"
#include "framework/data/data_manager.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "framework/vibro/ferrox_vibro_client.h"
#include "platform/core/log.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics_backend.h"
#include "platform/store/sqlite_prefs_store.h"

namespace basalt {
namespace {

using K = ph::HapticKind;

BasaltSettings GameSettings() {
  BasaltSettings s;
  s.json.client = LibraryJsonClient::kTemplateName;
  s.vibro.client = FerroxVibroClient::kTemplateName;
  return s;
}

// One run of the game: an engine with the services the vibration service stands on, and the
// haptics recorded instead of rumbled.
struct GameRun {
  ph::Engine engine;
  // Points into the backend handed to the engine's haptics system, so it is good only while this
  // run lives.
  ph::RecordingHapticsBackend* haptics = nullptr;

  GameRun(BasaltSettings settings, std::unique_ptr<ph::IPrefsStore> store) {
    PrefsBackend::Set(std::move(store));
    BasaltSettings::Use(std::move(settings));
    // Comes before JsonManager is added, because the settings name the JSON client by its template
    // and the name has to be registered by then.
    RegisterJsonClientTemplates(engine);
    engine.CreateNode("JsonManager").AddComponent<JsonManager>();
    engine.CreateNode("DataManager").AddComponent<DataManager>();
    auto backend = std::make_unique<ph::RecordingHapticsBackend>();
    // Taken before the move below, which leaves `backend` empty.
    haptics = backend.get();
    engine.System<ph::Haptics>().SetBackend(std::move(backend));
  }
  // Kept out of the constructor so that a test can register templates or clear the log first, or
  // leave the service uncreated.
  VibroManager& CreateVibro() {
    return engine.CreateNode("VibroManager").AddComponent<VibroManager>();
  }
};

class VibroManagerTest : public ::testing::Test {
 protected:
  // A run over `backend`, or over a new recording store (then `store`).
  GameRun& Start(BasaltSettings settings = GameSettings(),
                 std::unique_ptr<ph::IPrefsStore> backend = nullptr) {
    // The assignment below would build the new run before releasing the old one; the reset keeps
    // two engines from existing at once.
    run.reset();
    if (!backend) backend = Recording();
    run = std::make_unique<GameRun>(std::move(settings), std::move(backend));
    return *run;
  }
  std::unique_ptr<test::RecordingPrefsStore> Recording() {
    auto recording = std::make_unique<test::RecordingPrefsStore>();
    // Ownership leaves with the return value, so this pointer is good only until another store
    // takes this one's place. A test that passes a SQLite store leaves it null.
    store = recording.get();
    return recording;
  }

  // Declared before `run` and so destroyed after it: the capture is still there while the engine
  // is torn down.
  ph::LogCapture log;
  test::RecordingPrefsStore* store = nullptr;
  std::unique_ptr<GameRun> run;
};

TEST_F(VibroManagerTest, EachKindReachesItsHapticsCallAndUnknownOnesTheDefault) {
  GameRun& r = Start();
  VibroManager& vibro = r.CreateVibro();
  // The last two rows cast 8 and -1, which match none of the eight named kinds, to reach the
  // fallback from both sides of the range.
  const std::vector<std::pair<VibroType, K>> table = {
      {VibroType::ImpactLight, K::LightImpact},     {VibroType::ImpactMedium, K::MediumImpact},
      {VibroType::ImpactHeavy, K::HeavyImpact},     {VibroType::NotificationSuccess, K::Success},
      {VibroType::NotificationWarning, K::Warning}, {VibroType::NotificationError, K::Failure},
      {VibroType::Selection, K::Selection},         {VibroType::Vibrate, K::Vibrate},
      {static_cast<VibroType>(8), K::Default},      {static_cast<VibroType>(-1), K::Default},
  };
  for (auto [type, kind] : table) {
    // Without this the second row would see two recorded calls and fail the comparison with a list
    // of one.
    r.haptics->Clear();
    vibro.Call(type);
    EXPECT_EQ(r.haptics->Calls(), std::vector<K>{kind})
        << static_cast<int>(type) << " should be " << ph::HapticKindName(kind);
  }
}

TEST_F(VibroManagerTest, FreshInstallVibratesAndCreationWritesNothing) {
  GameRun& r = Start();
  VibroManager& vibro = r.CreateVibro();
  EXPECT_TRUE(vibro.Enabled());
  // Reading a switch that was never stored must not save its default.
  EXPECT_TRUE(store->writes.empty());
  vibro.Call(VibroType::ImpactLight);
  EXPECT_EQ(r.haptics->Calls().size(), 1u);
  // The client lives on its own persistent object, made from the settings' template.
  ASSERT_NE(vibro.Client(), nullptr);
  EXPECT_NE(dynamic_cast<FerroxVibroClient*>(vibro.Client()), nullptr);
  EXPECT_EQ(vibro.Client()->GetNode().GetScene(), &r.engine.PersistentScene());
}

TEST_F(VibroManagerTest, StoredSwitchOffAtStartSilencesEveryRequest) {
  auto saved = Recording();
  // Stored before the service exists, so it is found at waking; 0 is off.
  saved->SetInt("VibroEnabled", 0);
  GameRun& r = Start(GameSettings(), std::move(saved));
  VibroManager& vibro = r.CreateVibro();
  EXPECT_FALSE(vibro.Enabled());
  // The stored value has reached the haptics system's own flag before any request is made.
  EXPECT_FALSE(r.engine.System<ph::Haptics>().IsEnabled());
  vibro.Call(VibroType::ImpactLight);
  vibro.Call(VibroType::Vibrate);
  EXPECT_TRUE(r.haptics->Calls().empty());
}

// Enabled() follows the haptics system's flag, so a change made without the service shows up at
// once and no stored copy can disagree with it.
TEST_F(VibroManagerTest, HapticsFlagTurnedOffElsewhereIsTheSwitch) {
  GameRun& r = Start();
  VibroManager& vibro = r.CreateVibro();
  r.engine.System<ph::Haptics>().SetEnabled(false);
  EXPECT_FALSE(vibro.Enabled());
  vibro.Call(VibroType::NotificationSuccess);
  EXPECT_TRUE(r.haptics->Calls().empty());
}

TEST_F(VibroManagerTest, SwitchingStoresRaisesAndSilencesAndSurvivesARestart) {
  const std::filesystem::path dir = test::MakeTempDir();
  {
    GameRun& r = Start(GameSettings(), std::make_unique<ph::SqlitePrefsStore>(dir));
    VibroManager& vibro = r.CreateVibro();
    std::vector<bool> events;
    auto sub = vibro.OnEnabled().Subscribe([&](bool v) {
      // Raised after the client has the value.
      EXPECT_EQ(vibro.Enabled(), v);
      events.push_back(v);
    });
    vibro.SetEnabled(false);
    EXPECT_EQ(events, std::vector<bool>{false});
    EXPECT_FALSE(vibro.Enabled());
    // The fallback of -1 is neither on nor off, so a missing key fails here instead of passing as
    // 0.
    EXPECT_EQ(PrefsBackend::Get().GetInt("VibroEnabled", -1), 0);
    vibro.Call(VibroType::ImpactMedium);
    EXPECT_TRUE(r.haptics->Calls().empty());
  }
  // The block has ended by now, so the subscription is gone before the engine that holds its
  // event.
  run.reset();

  // The next start opens the same file again.
  {
    GameRun& r = Start(GameSettings(), std::make_unique<ph::SqlitePrefsStore>(dir));
    VibroManager& vibro = r.CreateVibro();
    EXPECT_FALSE(vibro.Enabled());
    vibro.Call(VibroType::ImpactLight);
    EXPECT_TRUE(r.haptics->Calls().empty());

    std::vector<bool> events;
    auto sub = vibro.OnEnabled().Subscribe([&](bool v) { events.push_back(v); });
    vibro.SetEnabled(true);
    vibro.Call(VibroType::ImpactLight);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(r.haptics->Calls(), std::vector<K>{K::LightImpact});
    EXPECT_EQ(PrefsBackend::Get().GetInt("VibroEnabled", -1), 1);
  }
  run.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(VibroManagerTest, VibrationOffInTheSettingsMeansNoClientAndNothingHappens) {
  BasaltSettings s = GameSettings();
  s.vibro.enabled = false;
  GameRun& r = Start(s);
  VibroManager& vibro = r.CreateVibro();
  EXPECT_EQ(vibro.Client(), nullptr);
  EXPECT_TRUE(r.engine.FindComponents<VibroClient>(true).empty());

  std::vector<bool> events;
  auto sub = vibro.OnEnabled().Subscribe([&](bool v) { events.push_back(v); });
  vibro.Call(VibroType::ImpactLight);
  // With no client there is nothing to switch: the request raises no event and stores nothing, and
  // Enabled() stays false.
  vibro.SetEnabled(true);
  EXPECT_FALSE(vibro.Enabled());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(r.haptics->Calls().empty());
  EXPECT_TRUE(store->writes.empty());
}

// Covers two ways to fail: a name with no template behind it, and a template that builds a node
// without a client on it.
TEST_F(VibroManagerTest, ClientTemplatesThatDoNotFitAreLoggedAndGiveNoClient) {
  struct Case {
    const char* name;
    const char* expectedError;
  };
  for (const Case c :
       {Case{"NoSuchClient",
             "BasaltSettings: template 'NoSuchClient' named by 'vibro.client' is not "
             "registered; using none."},
        Case{"EmptyBox",
             "BasaltSettings: template 'EmptyBox' named by 'vibro.client' carries no vibration "
             "client."}}) {
    BasaltSettings s = GameSettings();
    s.vibro.client = c.name;
    GameRun& r = Start(s);
    // Registered again in each round because Start makes a new engine, and before CreateVibro,
    // which looks the name up.
    r.engine.RegisterTemplate({"EmptyBox", [](ph::Node&) {}});
    log.Clear();
    VibroManager& vibro = r.CreateVibro();
    EXPECT_TRUE(log.Contains(ph::LogLevel::Error, c.expectedError)) << c.name;
    EXPECT_EQ(vibro.Client(), nullptr) << c.name;
    vibro.Call(VibroType::ImpactLight);
    EXPECT_TRUE(r.haptics->Calls().empty()) << c.name;
    // One frame gives a queued removal time to happen; the node built from the unfit template must
    // not stay in the scene.
    r.engine.Step(1.0 / 60);
    EXPECT_EQ(r.engine.ActiveScene().Find("EmptyBox"), nullptr) << c.name;
  }
}

TEST_F(VibroManagerTest, ServiceAndClientOutliveASceneChangeAndADuplicateMakesNoSecondClient) {
  GameRun& r = Start();
  r.engine.RegisterScene("Game", [](ph::Scene&) {});
  VibroManager& vibro = r.CreateVibro();
  r.CreateVibro();  // a second copy placed in a scene gives way
  r.engine.Step(1.0 / 60);
  ASSERT_TRUE(r.engine.LoadScene("Game"));
  r.engine.Step(1.0 / 60);
  r.engine.Step(1.0 / 60);

  // The address shows that the first service is the one that survived; the counts of one show that
  // neither the copy nor a client of its own is left.
  ASSERT_EQ(VibroManager::StoredInstance(), &vibro);
  EXPECT_EQ(r.engine.FindComponents<VibroManager>(true).size(), 1u);
  EXPECT_EQ(r.engine.FindComponents<VibroClient>(true).size(), 1u);
  VibroManager::Instance().Call(VibroType::NotificationSuccess);
  EXPECT_EQ(r.haptics->Calls(), std::vector<K>{K::Success});
}

TEST_F(VibroManagerTest, AskedForBeforeCreationItMakesAHotInstanceWithItsClient) {
  GameRun& r = Start();
  // No CreateVibro here: the first use builds the service and its client, and the same request
  // still reaches the haptics.
  VibroManager::Instance().Call(VibroType::Selection);
  EXPECT_TRUE(
      log.Contains(ph::LogLevel::Warning, "VibroManager wasn't created. Creating hot instance."));
  ASSERT_NE(VibroManager::StoredInstance(), nullptr);
  EXPECT_EQ(VibroManager::StoredInstance()->GetNode().Name(), "VibroManager_HOT_INSTANCE");
  EXPECT_EQ(r.haptics->Calls(), std::vector<K>{K::Selection});
}

}  // namespace
}  // namespace basalt
