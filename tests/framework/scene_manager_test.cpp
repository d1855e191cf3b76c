/*
 * Drives scene changes through SceneManager and steps the engine by hand to see when each effect
 * shows. ChangeScene returns a transition at once: a synchronous one is already Activated while
 * the engine switches on the next Step, and a background one stays OnGoing until it has loaded and
 * may activate. One change runs at a time, and a refused one comes back in the Error state. The
 * manager is reached through Instance, which creates it on first use, so an engine must exist
 * before that call.
 */
#include "framework/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

using basalt::ISceneTransition;
using basalt::LoadSceneState;
using basalt::SceneManager;
using basalt::SceneName;
using ph::LogLevel;

constexpr double kSceneFrame = 1.0 / 60;
// Length of a background load in frames; the background test expects the switch to come later than
// this.
constexpr int kLoadFrames = 3;

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    engine.RegisterScene(
        "InitScene", [](ph::Scene& s) { s.CreateNode("BootThing"); }, kLoadFrames);
    engine.RegisterScene(
        "Game", [](ph::Scene& s) { s.CreateNode("GameThing"); }, kLoadFrames);
    engine.LoadScene("InitScene");
    // The load takes effect during a Step, so InitScene is active before the manager is first
    // asked for.
    engine.Step(kSceneFrame);
    // Nobody has created the manager yet, so this call makes the hot instance and logs the one
    // warning that the first test counts.
    manager = &SceneManager::Instance();
    started = manager->OnSceneTransitionStarted().Subscribe(
        [this](std::shared_ptr<ISceneTransition> t) { startedTransitions.push_back(t); });
  }

  // Records every state a transition reports.
  static ph::Subscription Track(ISceneTransition& t, std::vector<LoadSceneState>& states) {
    // The handler keeps a reference to the vector, so the vector must outlive the subscription.
    // Callers declare it first, which destroys it last.
    return t.OnStateChanged().Subscribe([&states](LoadSceneState s) { states.push_back(s); });
  }

  // Declared before the engine, so it is already capturing when the engine and the manager start,
  // and is destroyed after them.
  ph::LogCapture log;
  ph::Engine engine;
  basalt::ISceneManager* manager = nullptr;
  ph::Subscription started;
  std::vector<std::shared_ptr<ISceneTransition>> startedTransitions;
};

TEST_F(SceneManagerTest, HotInstanceIsNamedAndAnnouncedOnce) {
  EXPECT_EQ(log.Count(LogLevel::Warning, "SceneManager wasn't created. Creating hot instance."),
            1u);
  EXPECT_NE(engine.PersistentScene().Find("SceneManager_HOT_INSTANCE"), nullptr);
  // The constructor's call created the instance; this one must find the same object, and the
  // warning count stays at one.
  EXPECT_EQ(&SceneManager::Instance(), manager);
  EXPECT_EQ(log.Count(LogLevel::Warning, "SceneManager wasn't created. Creating hot instance."),
            1u);
}

TEST_F(SceneManagerTest, SynchronousChangeIsActivatedAtOnceAndTheSceneSwitchesThisFrame) {
  EXPECT_EQ(manager->CurrentScene(), SceneName::InitScene);
  std::vector<LoadSceneState> states;
  auto t = manager->ChangeScene(SceneName::Game, false, false);
  // The transition reports Activated before the engine has switched. The active scene is checked
  // only after the Step below.
  EXPECT_EQ(t->State(), LoadSceneState::Activated);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(t->SceneName(), SceneName::Game);
  EXPECT_FALSE(t->Async());
  EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
  ASSERT_EQ(startedTransitions.size(), 1u);
  // Listeners get the very object the caller holds, so both can follow the same transition.
  EXPECT_EQ(startedTransitions[0], t);
  engine.Step(kSceneFrame);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
  EXPECT_NE(engine.ActiveScene().Find("GameThing"), nullptr);
}

TEST_F(SceneManagerTest, ManualActivationWaitsForPermissionThenActivates) {
  auto t = manager->ChangeScene(SceneName::Game, true, true);
  std::vector<LoadSceneState> states;
  auto sub = Track(*t, states);
  std::vector<float> percents;
  auto psub = t->OnLoadingPercentChanged().Subscribe([&](float p) { percents.push_back(p); });
  EXPECT_TRUE(t->IsManuallyActivated());
  EXPECT_FALSE(t->IsActivationAllowed());
  EXPECT_EQ(manager->OnGoingSceneTransition(), t);
  // Far more frames than the load needs, so if the transition is still waiting, it waits for
  // permission and not for loading.
  for (int i = 0; i < 120; ++i) engine.Step(kSceneFrame);
  // Loaded in the background, held back from taking over.
  EXPECT_EQ(t->State(), LoadSceneState::OnGoing);
  // Progress stops at 0.9 while activation is held back; the last tenth arrives with the switch.
  EXPECT_FLOAT_EQ(t->LoadPercent(), 0.9f);
  EXPECT_EQ(engine.ActiveSceneName(), "InitScene");
  // OnGoing is the starting state and not a change, so nothing has been reported so far.
  EXPECT_TRUE(states.empty());

  t->AllowActivation();
  int frames = 0;
  // The frame limit turns a transition that never completes into a failed check instead of an
  // endless loop.
  while (!t->IsComplete() && frames < 10) {
    engine.Step(kSceneFrame);
    ++frames;
  }
  EXPECT_EQ(t->State(), LoadSceneState::Activated);
  EXPECT_FLOAT_EQ(t->LoadPercent(), 1.0f);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_EQ(states, std::vector<LoadSceneState>{LoadSceneState::Activated});
  EXPECT_LE(frames, 2);
  EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
  ASSERT_FALSE(percents.empty());
  EXPECT_FLOAT_EQ(percents.back(), 1.0f);
  // Each reported value must be greater than the one before, so the many frames spent at 0.9 may
  // raise the event for it only once.
  for (size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
}

TEST_F(SceneManagerTest, BackgroundLoadWithoutManualActivationTakesOverByItself) {
  auto t = manager->ChangeScene(SceneName::Game, true, false);
  EXPECT_EQ(t->State(), LoadSceneState::OnGoing);
  EXPECT_TRUE(t->IsActivationAllowed());
  int frames = 0;
  int switchedAt = -1;
  while (!t->IsComplete() && frames < 30) {
    engine.Step(kSceneFrame);
    ++frames;
    // Keeps the first frame in which Game is active; -1 means the switch has not been seen yet.
    if (switchedAt < 0 && engine.ActiveSceneName() == "Game") switchedAt = frames;
  }
  EXPECT_EQ(t->State(), LoadSceneState::Activated);
  // Loaded over frames, not at once; the transition reports it the frame after the switch.
  EXPECT_GT(switchedAt, kLoadFrames);
  // With three load frames the switch comes in frame 4 at the earliest, and completion would then
  // be seen in frame 5.
  EXPECT_EQ(frames, switchedAt + 1);
}

TEST_F(SceneManagerTest, SecondTransitionInTheSameFrameIsRefused) {
  auto first = manager->ChangeScene(SceneName::Game, true, false);
  // No frame has passed, so the first load is still running. The request is refused even though it
  // is synchronous and aims at another scene.
  auto second = manager->ChangeScene(SceneName::InitScene, false, false);
  EXPECT_EQ(second->State(), LoadSceneState::Error);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Failed to start scene transition. Another transition is in progress."),
            1u);
  EXPECT_EQ(manager->OnGoingSceneTransition(), first);
  // Only the accepted transition is announced; listeners never hear of the refused one.
  EXPECT_EQ(startedTransitions.size(), 1u);
  // A refused transition stays refused.
  second->AllowActivation();
  for (int i = 0; i < 30 && !first->IsComplete(); ++i) engine.Step(kSceneFrame);
  EXPECT_EQ(first->State(), LoadSceneState::Activated);
  EXPECT_EQ(second->State(), LoadSceneState::Error);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  // Free again afterwards.
  auto third = manager->ChangeScene(SceneName::InitScene, false, false);
  EXPECT_EQ(third->State(), LoadSceneState::Activated);
}

TEST_F(SceneManagerTest, SecondSynchronousChangeInTheSameFrameIsRefusedAndTheFirstIsBuilt) {
  auto first = manager->ChangeScene(SceneName::Game, false, false);
  // The first transition already reads Activated, but the engine has not switched yet. Its state
  // alone therefore cannot decide whether the manager is free, and accepting this request would
  // put the pending Game scene at risk.
  auto second = manager->ChangeScene(SceneName::InitScene, false, false);
  EXPECT_EQ(first->State(), LoadSceneState::Activated);
  EXPECT_EQ(second->State(), LoadSceneState::Error);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Failed to start scene transition. Another transition is in progress."),
            1u);
  EXPECT_EQ(startedTransitions.size(), 1u);
  engine.Step(kSceneFrame);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_NE(engine.ActiveScene().Find("GameThing"), nullptr);
  // The next frame is free again.
  EXPECT_EQ(manager->ChangeScene(SceneName::InitScene, false, false)->State(),
            LoadSceneState::Activated);
}

TEST(SceneManagerUnknownScene, EndsInErrorAndFreesTheService) {
  ph::LogCapture log;
  ph::Engine engine;  // knows no scene at all
  basalt::ISceneManager& manager = SceneManager::Instance();
  // Both kinds of load run against the same manager, so the second round also shows that the first
  // failure did not leave it busy.
  for (bool async : {false, true}) {
    SCOPED_TRACE(async);
    // Without this, the message from the first round would satisfy the check in the second.
    log.Clear();
    auto t = manager.ChangeScene(SceneName::Game, async, false);
    EXPECT_EQ(t->State(), LoadSceneState::Error);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Scene 'Game' couldn't be loaded: it is not registered."));
    EXPECT_EQ(manager.OnGoingSceneTransition(), nullptr);
    engine.Step(kSceneFrame);
    EXPECT_EQ(engine.ActiveSceneName(), "Empty");
  }
  // Not a scene of the game.
  EXPECT_EQ(manager.CurrentScene(), std::nullopt);
}

TEST(SceneTransition, StateChangesOnceAndRaisesEachChange) {
  // Built directly, without a manager or an engine, so only the calls below can change its state.
  basalt::SceneTransition t(SceneName::Game, true, true);
  EXPECT_EQ(t.State(), LoadSceneState::OnGoing);
  EXPECT_EQ(t.LoadPercent(), 0.0f);
  EXPECT_FALSE(t.IsActivationAllowed());
  std::vector<LoadSceneState> states;
  auto sub = t.OnStateChanged().Subscribe([&](LoadSceneState s) { states.push_back(s); });
  // Setting the state it already has raises nothing. Error is then reported once and is final, so
  // the later Activated is dropped and the list holds a single entry.
  t.SetState(LoadSceneState::OnGoing);
  t.SetState(LoadSceneState::Error);
  t.SetState(LoadSceneState::Activated);
  EXPECT_EQ(t.State(), LoadSceneState::Error);
  EXPECT_EQ(states, std::vector<LoadSceneState>{LoadSceneState::Error});
  // Without manual activation, permission is there from the start and nobody has to call
  // AllowActivation.
  EXPECT_TRUE(basalt::SceneTransition(SceneName::Game, false, false).IsActivationAllowed());
}

}  // namespace
