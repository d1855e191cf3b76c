#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/data_manager.h"
#include "game_runs.h"
#include "park/tutorial.h"
#include "park/upgrade_man.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/store/prefs_store.h"
#include "tutorial_arrow.h"

namespace {

using namespace app_test;

// Walks the player where the tutorial's edge arrow points, as a player who follows it would.
// Once the tutorial is over it notes which of the stations it shows at its end wave.
class FollowTheArrow : public ph::Component {
 public:
  static inline std::vector<std::string> waving;

 protected:
  void Update() override {
    if (const TutorialArrow arrow = FindTutorialArrow()) arrow.StandPlayerOnGoal();
    auto* tutorial = GetNode().GetEngine().FindComponent<park::Tutorial>(true);
    if (!tutorial || !basalt::DataManager::Instance().DataContainer().TutorialComplete()) return;
    waving.clear();
    for (const auto& station : tutorial->_upgradeMans)
      if (station && station->IsWaving() && station->IsLabelShown())
        waving.push_back(station->GetNode().Name());
  }
};

// The slice from a fresh save, played by following the arrow: the tutorial's 1000 pays the bus
// stop, the ticket building and the spinning ride, the busload goes through the ticket windows
// onto the ride, the ride's money is taken, and completion is stored.
TEST(TutorialSliceTest, AFreshSaveFollowedToTheEndStoresCompletionWithEveryZoneBought) {
  const fs::path dir = TempDir("tutorial-slice");
  app::Options o = HeadlessOptions(dir);
  o.simSeconds = 150;
  ph::LogCapture log;
  {
    app::GameApp game(o);
    game.SetBootHook([](ph::Engine& engine) {
      ph::Node& node = engine.CreateNode("FollowTheArrow");
      engine.DontDestroyOnLoad(node);
      node.AddComponent<FollowTheArrow>();
    });
    ASSERT_EQ(game.Run(), 0);
  }
  std::vector<std::string> steps;
  for (const auto& line : log.Lines())
    if (line.text.rfind("Tutorial", 0) == 0) steps.push_back(line.text);
  const std::vector<std::string> expected = {
      "Tutorial: \"Take money\"",
      "Tutorial: \"Buy bus stop\"",
      "Tutorial: \"Buy ticket window\"",
      "Tutorial: \"Buy attraction\"",
      "Tutorial: \"Take visitors\"",
      "Tutorial: \"Bring visitors to ticket window\"",
      "Tutorial: \"Take visitors with ticket\"",
      "Tutorial: \"Bring visitors to attraction\"",
      "Tutorial: \"Take money\"",
      "Tutorial complete",
      "Tutorial: \"Earn money and unlock new attractions!\""};
  EXPECT_EQ(steps, expected);
  // The wallet (100 and the ride's takings) pays each station's cheapest upgrade (100), so every
  // station the tutorial shows at its end waves under its label, though the wallet has not
  // changed since its last pile.
  EXPECT_EQ(FollowTheArrow::waving.size(), 3u) << testing::PrintToString(FollowTheArrow::waving);
  auto store = ph::OpenPrefsStore(dir);
  EXPECT_EQ(store->GetInt("TutorialComplete", 0), 1);
  for (const char* zone : {"BusStopZone", "TicketWindowsZone", "SpinnerZone"})
    EXPECT_EQ(store->GetInt(std::string(zone) + "_currentCost", -1), 0) << zone;
  EXPECT_EQ(store->GetInt("TutorialMoneyPile_money", -1), 0);
  // What the purchases left, plus the ride's takings (25 a rider).
  const int money = store->GetInt("Money", -1);
  EXPECT_GT(money, 100);
  EXPECT_EQ((money - 100) % 25, 0);
  store.reset();
  fs::remove_all(dir);
}

}  // namespace
