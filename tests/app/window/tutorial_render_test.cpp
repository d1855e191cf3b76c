// The tutorial in the real window, from a fresh save played by following the edge arrow: a
// picture of every step, taken once its pointer has popped up (or, for the hidden pointer,
// while the ride runs). The pictures are kept when PARKHAND_KEEP_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/loading_screen.h"
#include "game_runs.h"
#include "park/world_pointer.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/store/prefs_store.h"
#include "tutorial_arrow.h"

namespace {

using namespace app_test;

// Stands the player on the arrow's goal, and photographs each pointer state once it has popped
// up.
class TutorialPhotographer : public ph::Component {
 public:
  fs::path folder;
  std::vector<fs::path> shots;
  std::vector<std::string> states;
  std::vector<double> times;  // when each state began

 protected:
  void Update() override {
    const TutorialArrow arrow = FindTutorialArrow();
    if (!arrow) return;
    // The first step begins under the loading screen: the player waits for it to go, and then
    // for that step's picture, or the step would be over (and photographed) before it showed.
    if (GetEngine().FindComponent<app::LoadingScreen>(true)) return;
    const bool firstPictureDue = states.empty() || (_pending && states.size() == 1);
    if (!firstPictureDue) arrow.StandPlayerOnGoal();
    auto* pointer = GetEngine().FindComponent<park::WorldPointer>(true);
    if (!pointer) return;
    const std::string state =
        pointer->GetNode().ActiveInHierarchy() ? pointer->Text() : std::string("hidden");
    if (state.empty()) return;
    const bool changed = states.empty() || states.back() != state;
    // A step over before its picture was due is taken at its last frame (the picture is the
    // frame drawn before this update).
    if (_pending && (changed || ph::Time::Now() >= _shotAt)) Shoot();
    if (changed) {
      states.push_back(state);
      times.push_back(ph::Time::Now());
      _shotAt = ph::Time::Now() + kPopUp;
      _pending = true;
    }
  }

 private:
  static constexpr double kPopUp = 0.55;

  void Shoot() {
    _pending = false;
    const std::string& state = states.back();
    {
      std::string slug;
      for (char c : state)
        slug += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '_';
      char prefix[8];
      std::snprintf(prefix, sizeof prefix, "%02zu_", states.size());
      const fs::path file = folder / (prefix + slug + ".png");
      if (GetEngine().System<ph::RenderSystem>().SaveScreenshot(file)) shots.push_back(file);
    }
  }

  double _shotAt = 0;
  bool _pending = false;
};

TEST(TutorialRenderTest, EveryStepOfTheTutorialShowsInTheWindow) {
  const fs::path dir = TempDir("tutorial-shots");
  const char* keep = std::getenv("PARKHAND_KEEP_SHOTS");
  const fs::path folder = keep ? fs::path(keep) : dir / "shots";
  fs::create_directories(folder);
  app::Options o = GameOptions(dir / "save");
  // The whole tutorial takes about 30 s when followed at once.
  o.simSeconds = 31;
  o.seed = 3;
  TutorialPhotographer* photographer = nullptr;
  {
    app::GameApp game(o);
    game.SetBootHook([&](ph::Engine& engine) {
      photographer = &AddPersistent<TutorialPhotographer>(engine, "TutorialPhotographer");
      photographer->folder = folder;
    });
    ASSERT_EQ(game.Run(), 0);
    const std::vector<std::string> expected = {"Take money",
                                               "Buy bus stop",
                                               "Buy ticket window",
                                               "Buy attraction",
                                               "Take visitors",
                                               "Bring visitors to ticket window",
                                               "Take visitors with ticket",
                                               "Bring visitors to attraction",
                                               "hidden",
                                               "Take money",
                                               "Earn money and unlock new attractions!",
                                               "hidden"};
    EXPECT_EQ(photographer->states, expected);
    EXPECT_EQ(photographer->shots.size(), expected.size());
    for (const fs::path& shot : photographer->shots) EXPECT_TRUE(ph::ReadPng(shot)) << shot;
  }
  EXPECT_EQ(ph::OpenPrefsStore(dir / "save")->GetInt("TutorialComplete", 0), 1);
  fs::remove_all(dir);
}

}  // namespace
