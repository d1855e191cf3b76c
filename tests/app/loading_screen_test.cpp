/*
 * Drives a LoadingScreen through scene changes made by a SceneManager, with an engine stepped by
 * hand and two tiny scenes standing for the boot and the game. One test follows the bar from 0 to
 * 1 and the fade until the screen is gone; the other holds the finished preload back and checks
 * that the screen waits for AllowActivation.
 */
#include "app/loading_screen.h"

#include <gtest/gtest.h>

#include "framework/scenes/scene_manager.h"
#include "platform/core/node.h"
#include "platform/ui/text.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class LoadingScreenTest : public ::testing::Test {
 protected:
  // The screen is created and stepped once before the SceneManager exists, so both tests start
  // with a screen already up and no load under way.
  LoadingScreenTest() {
    engine.RegisterScene("InitScene", [](ph::Scene& s) { s.CreateNode("Boot"); });
    engine.RegisterScene(
        "Game", [](ph::Scene& s) { s.CreateNode("Level"); }, 4);
    engine.LoadScene("InitScene");
    screen = app::LoadingScreen::Create(engine);
    engine.Step(kFrame);
    scenes = engine.CreateNode("SceneManager").AddComponent<basalt::SceneManager>();
  }

  // Steps until `done` or `limit` frames; false if it never came.
  template <class F>
  bool StepUntil(F done, int limit = 120) {
    // The condition is tested before each step and once more after the last, so one that comes
    // true on the final step still counts.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine.Step(kFrame);
    }
    return done();
  }

  ph::Engine engine;
  ph::Ref<app::LoadingScreen> screen;
  ph::Ref<basalt::SceneManager> scenes;
};

TEST_F(LoadingScreenTest, TheBarFollowsTheLoadAndTheScreenGoesOnceTheGameIsIn) {
  ASSERT_TRUE(screen);
  const ph::Node* title = screen->GetNode().FindChild("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<ph::ui::Text>()->GetText(), "Parkhand");
  EXPECT_EQ(screen->Progress(), 0.0f);

  const auto transition = scenes->ChangeScene(basalt::SceneName::Game, true, false);
  std::vector<float> shown;
  // The condition runs once per frame, so it also serves to sample the bar; the samples are
  // checked afterwards for order, where equal neighbours are allowed.
  ASSERT_TRUE(StepUntil([&] {
    shown.push_back(screen->Progress());
    // What the bar shows is what the load reported up to the frame before.
    EXPECT_LE(screen->Progress(), transition->LoadPercent());
    return transition->IsComplete();
  }));
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](float p) { return p > 0 && p < 1; }))
      << "the bar never showed a part-way load";

  // Through the change of scene it is still there, then it fades out in real time.
  ASSERT_TRUE(screen);
  engine.Step(kFrame);
  EXPECT_EQ(screen->Progress(), 1.0f);
  EXPECT_TRUE(screen->IsFading());
  const int fadeFrames = static_cast<int>(app::LoadingScreen::kFadeSeconds / kFrame);
  // Half the fade leaves the alpha near the middle; the wide bounds of 0.2 and 0.8 absorb the step
  // already taken and the rounding down of fadeFrames.
  for (int i = 0; i < fadeFrames / 2; ++i) engine.Step(kFrame);
  ASSERT_TRUE(screen);
  EXPECT_GT(screen->Alpha(), 0.2f);
  EXPECT_LT(screen->Alpha(), 0.8f);
  EXPECT_TRUE(StepUntil([&] { return !screen; }, fadeFrames));
  EXPECT_EQ(engine.FindComponent<app::LoadingScreen>(true), nullptr);
}

TEST_F(LoadingScreenTest, AHeldPreloadKeepsTheScreenUpUntilItMayTakeOver) {
  const auto transition = scenes->ChangeScene(basalt::SceneName::Game, true, true);
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->IsFading());
  EXPECT_FLOAT_EQ(screen->Progress(), 0.9f);
  EXPECT_EQ(engine.ActiveSceneName(), "InitScene");

  transition->AllowActivation();
  // The reference is tested before it is used, because it turns empty once the screen is
  // destroyed.
  ASSERT_TRUE(StepUntil([&] { return screen && screen->IsFading(); }, 10));
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
}

}  // namespace
