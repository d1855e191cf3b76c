#include "framework/boot/initializer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/basalt_settings.h"
#include "framework/boot/boot_scene.h"
#include "framework/boot/scene_loading_condition.h"
#include "framework/boot/service_initializer.h"
#include "framework/boot/service_list.h"
#include "framework/json/json_manager.h"
#include "framework/scenes/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using basalt::BasaltSettings;
using basalt::ServiceList;
using ph::LogLevel;

constexpr double kFrame = 1.0 / 60;

// Stands in for a service: notes its node's name at creation, as a real one sets up then.
class FakeService : public ph::Component {
 public:
  explicit FakeService(std::vector<std::string>& created) : _created(created) {}

 protected:
  void Awake() override { _created.push_back(GetNode().Name()); }

 private:
  std::vector<std::string>& _created;
};

// A loading step that takes two seconds, run as a routine on the caller it is given.
class SlowLoader : public basalt::ServiceInitializer {
 public:
  static inline int starts = 0;
  static inline ph::Component* caller = nullptr;
  static inline double loadedAt = -1;

  void StartLoad(ph::Component& c) override {
    ++starts;
    caller = &c;
    c.StartRoutine(Load());
  }
  bool IsLoaded() override { return _loaded; }

 private:
  ph::Routine Load() {
    co_await ph::WaitSeconds(2.0);
    _loaded = true;
    loadedAt = ph::Time::Now();
  }
  bool _loaded = false;
};

class PickGame : public basalt::SceneLoadingCondition {
 public:
  basalt::SceneName GetSceneName() override { return basalt::SceneName::Game; }
};

class InitializerTest : public ::testing::Test {
 protected:
  InitializerTest() {
    // Nothing of the boot may reach the network from a test.
    settings.network.enabled = false;
    engine.RegisterScene("Game", [](ph::Scene& s) { s.CreateNode("GameThing"); });
    engine.RegisterTemplate({"SlowLoader", [](ph::Node& n) { n.AddComponent<SlowLoader>(); }});
    engine.RegisterTemplate({"PickGame", [](ph::Node& n) { n.AddComponent<PickGame>(); }});
    SlowLoader::starts = 0;
    SlowLoader::caller = nullptr;
    SlowLoader::loadedAt = -1;
  }

  // Every slot filled with a fake that records the order; the scene manager slot also puts
  // the real service there, since the boot changes scenes through it.
  ServiceList FakeServices() {
    ServiceList list;
    for (std::string_view name : ServiceList::kBootOrder) {
      list.Set(name, [this, name](ph::Node& n) {
        if (name == "SceneManager") n.AddComponent<basalt::SceneManager>();
        n.AddComponent<FakeService>(created);
      });
    }
    return list;
  }

  // The real default services, counted as they are created.
  ServiceList CountedDefaults() {
    ServiceList list;
    for (auto& [name, create] : ServiceList::Default().Entries()) {
      list.Set(name, [this, name = name, create = create](ph::Node& n) {
        ++creations[name];
        created.push_back(name);
        create(n);
      });
    }
    return list;
  }

  void Boot(ServiceList services) {
    BasaltSettings::Use(settings);
    basalt::RegisterBootScene(engine, std::move(services));
    engine.LoadScene("InitScene");
  }

  // Steps until the active scene is `scene` (at most `limit` frames); the frames it took.
  int StepUntilScene(const std::string& scene, int limit = 600) {
    int frames = 0;
    while (engine.ActiveSceneName() != scene && frames < limit) {
      engine.Step(kFrame);
      ++frames;
    }
    return frames;
  }

  ph::LogCapture log;
  ph::Engine engine;
  BasaltSettings settings;
  std::vector<std::string> created;
  std::map<std::string, int> creations;
};

TEST_F(InitializerTest, CreatesTheServicesInBootOrderThenEntersTheGameInTheBackground) {
  Boot(FakeServices());
  engine.Step(kFrame);  // InitScene is built at the end of this frame
  EXPECT_EQ(engine.ActiveSceneName(), "InitScene");
  EXPECT_NE(engine.ActiveScene().Find("Initializer"), nullptr);
  EXPECT_TRUE(created.empty());
  EXPECT_FALSE(basalt::Initializer::IsInitialized(engine));

  engine.Step(kFrame);  // the initializer's first frame
  EXPECT_EQ(created, std::vector<std::string>(ServiceList::kBootOrder.begin(),
                                              ServiceList::kBootOrder.end()));
  EXPECT_TRUE(basalt::Initializer::IsInitialized(engine));
  EXPECT_EQ(engine.GetClock().targetFrameRate, 60);
  auto transition = basalt::SceneManager::Instance().OnGoingSceneTransition();
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(transition->SceneName(), basalt::SceneName::Game);
  EXPECT_TRUE(transition->Async());
  EXPECT_FALSE(transition->IsManuallyActivated());
  EXPECT_EQ(engine.ActiveSceneName(), "InitScene");

  EXPECT_LT(StepUntilScene("Game"), 10);
  EXPECT_NE(engine.ActiveScene().Find("GameThing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "SceneManager wasn't created. Creating hot instance."),
            0u);
}

TEST_F(InitializerTest, FreshStartBootsTheRealServicesOnce) {
  Boot(CountedDefaults());
  StepUntilScene("Game");
  ASSERT_EQ(engine.ActiveSceneName(), "Game");
  ASSERT_FALSE(creations.empty());
  for (const auto& [name, count] : creations) {
    SCOPED_TRACE(name);
    EXPECT_EQ(count, 1);
    // Persistent nodes named after the services, no hot instances.
    EXPECT_NE(engine.PersistentScene().Find(name), nullptr);
    EXPECT_EQ(engine.PersistentScene().Find(name + "_HOT_INSTANCE"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, name + " wasn't created. Creating hot instance."), 0u);
  }
  EXPECT_EQ(created,
            (std::vector<std::string>{"JsonManager", "DataManager", "SceneManager",
                                      "InputController", "NetworkManager", "VibroManager"}));
  // The defaults name no JSON client.
  EXPECT_EQ(log.Count(LogLevel::Error, "JSON Client not assigned!"), 1u);
}

TEST_F(InitializerTest, SecondBootSceneRemovesItsInitializerAndCreatesNothing) {
  Boot(CountedDefaults());
  StepUntilScene("Game");
  const auto once = creations;
  const size_t persistentNodes = engine.PersistentScene().Roots().size();

  engine.LoadScene("InitScene");
  engine.Step(kFrame);
  ASSERT_EQ(engine.ActiveSceneName(), "InitScene");
  // Switched off at once, gone at the end of the next frame.
  ph::Node* second = engine.ActiveScene().Find("Initializer");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->ActiveSelf());
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_EQ(engine.ActiveScene().Find("Initializer"), nullptr);
  EXPECT_EQ(engine.ActiveSceneName(), "InitScene");  // no second change to the game
  EXPECT_EQ(creations, once);
  EXPECT_EQ(engine.PersistentScene().Roots().size(), persistentNodes);
  EXPECT_EQ(engine.FindComponents<basalt::JsonManager>().size(), 1u);
  EXPECT_EQ(engine.FindComponents<basalt::SceneManager>().size(), 1u);
}

TEST_F(InitializerTest, PreloadActivatesTheGameOnlyWhenTheSlowStepIsDone) {
  settings.sceneManagement.preloadFirstScene = true;
  settings.initialization.mainAppInitializer = "SlowLoader";
  Boot(FakeServices());
  engine.Step(kFrame);
  engine.Step(kFrame);  // boot
  EXPECT_EQ(SlowLoader::starts, 1);
  EXPECT_EQ(SlowLoader::caller,
            engine.ActiveScene().Find("Initializer")->GetComponent<basalt::Initializer>());
  auto transition = basalt::SceneManager::Instance().OnGoingSceneTransition();
  ASSERT_NE(transition, nullptr);
  EXPECT_TRUE(transition->IsManuallyActivated());

  const double bootTime = engine.GetClock().time;
  double loadedFully = -1;  // when the background load reached its hold point
  while (engine.ActiveSceneName() == "InitScene" && engine.GetClock().time < bootTime + 5) {
    engine.Step(kFrame);
    if (loadedFully < 0 && transition->LoadPercent() > 0.89f) loadedFully = engine.GetClock().time;
    if (SlowLoader::loadedAt < 0) {
      EXPECT_EQ(transition->State(), basalt::LoadSceneState::OnGoing);
      EXPECT_FALSE(transition->IsActivationAllowed());
    }
  }
  const double activatedAt = engine.GetClock().time;
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  // The game loaded in the background long before the step was done...
  ASSERT_GE(loadedFully, 0);
  EXPECT_LT(loadedFully - bootTime, 0.5);
  // ...and took over only after it, within a couple of frames.
  ASSERT_GE(SlowLoader::loadedAt, 0);
  EXPECT_GE(SlowLoader::loadedAt - bootTime, 2.0 - 1e-9);
  EXPECT_GT(activatedAt, SlowLoader::loadedAt);
  EXPECT_LE(activatedAt - SlowLoader::loadedAt, 3 * kFrame + 1e-9);
  engine.Step(kFrame);
  EXPECT_EQ(transition->State(), basalt::LoadSceneState::Activated);
}

TEST_F(InitializerTest, LoadingStepWithoutPreloadChangesSceneAfterIt) {
  settings.initialization.mainAppInitializer = "SlowLoader";
  Boot(FakeServices());
  StepUntilScene("Game");
  ASSERT_GE(SlowLoader::loadedAt, 2.0);
  EXPECT_GE(engine.GetClock().time, SlowLoader::loadedAt);
}

TEST_F(InitializerTest, SceneConditionDecidesTheFirstScene) {
  settings.sceneManagement.firstScene = basalt::SceneName::InitScene;
  settings.sceneManagement.firstSceneLoadCondition = "PickGame";
  Boot(FakeServices());
  EXPECT_LT(StepUntilScene("Game"), 10);
  EXPECT_EQ(engine.FindComponent<PickGame>(true), nullptr);  // the copy was thrown away
}

TEST_F(InitializerTest, UnknownTemplatesAreLoggedAndSkipped) {
  settings.initialization.mainAppInitializer = "NoSuchLoader";
  settings.sceneManagement.firstSceneLoadCondition = "NoSuchCondition";
  Boot(FakeServices());
  EXPECT_LT(StepUntilScene("Game"), 10);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "BasaltSettings: template 'NoSuchLoader' named by "
                           "'initialization.mainAppInitializer' is not registered; using none."));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "BasaltSettings: template 'NoSuchCondition' named by "
                           "'sceneManagement.firstSceneLoadCondition' is not registered; using "
                           "none."));
}

// The framework's own services: each read before the boot makes a hot instance, once; the
// boot's later copy removes itself and the hot one stays in charge.
TEST_F(InitializerTest, HotInstancesAreNamedAnnouncedOnceAndWinOverTheBootsCopy) {
  basalt::IJsonManager& json = basalt::JsonManager::Instance();
  basalt::ISceneManager& scenes = basalt::SceneManager::Instance();
  EXPECT_EQ(&basalt::JsonManager::Instance(), &json);
  EXPECT_EQ(&basalt::SceneManager::Instance(), &scenes);
  for (std::string name : {"JsonManager", "SceneManager"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(log.Count(LogLevel::Warning, name + " wasn't created. Creating hot instance."), 1u);
    ph::Node* node = engine.PersistentScene().Find(name + "_HOT_INSTANCE");
    ASSERT_NE(node, nullptr);
  }

  Boot(CountedDefaults());
  StepUntilScene("Game");
  EXPECT_EQ(&basalt::JsonManager::Instance(), &json);
  EXPECT_EQ(&basalt::SceneManager::Instance(), &scenes);
  EXPECT_EQ(engine.FindComponents<basalt::JsonManager>().size(), 1u);
  EXPECT_EQ(engine.FindComponents<basalt::SceneManager>().size(), 1u);
  EXPECT_EQ(engine.PersistentScene().Find("JsonManager"), nullptr);
  EXPECT_EQ(engine.PersistentScene().Find("SceneManager"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "JsonManager wasn't created. Creating hot instance."), 1u);
}

TEST(ServiceList, SlotsKeepTheBootOrderWhateverTheOrderTheyAreFilledIn) {
  ph::LogCapture log;
  ServiceList list;
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_TRUE(list.Set("VibroManager", [](ph::Node&) {}));
  EXPECT_TRUE(list.Set("AudioSettingsManager", [](ph::Node&) {}));
  EXPECT_TRUE(list.Set("JsonManager", [](ph::Node&) {}));
  EXPECT_FALSE(list.Set("SfxManager", [](ph::Node&) {}));  // made by its first request
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "ServiceList: 'SfxManager' is not a service of the boot order; it is "
                           "not created at boot."));
  std::vector<std::string> names;
  for (const auto& [name, create] : list.Entries()) names.push_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"JsonManager", "AudioSettingsManager", "VibroManager"}));
  list.Clear("AudioSettingsManager");
  EXPECT_FALSE(list.Has("AudioSettingsManager"));
  EXPECT_EQ(list.Entries().size(), 2u);
  // The framework library's own services are there by default; the audio ones are not.
  const ServiceList defaults = ServiceList::Default();
  for (const char* name : {"JsonManager", "DataManager", "SceneManager", "InputController",
                           "NetworkManager", "VibroManager"})
    EXPECT_TRUE(defaults.Has(name)) << name;
  for (const char* name : {"AudioGroupManager", "AudioSettingsManager", "AudioStreamManager"})
    EXPECT_FALSE(defaults.Has(name)) << name;
}

}  // namespace
