#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game_runs.h"
#include "park/crowd.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/inventory.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/text.h"
#include "ui/button_upgrade.h"
#include "ui/money_count_view.h"
#include "ui/upgrade_panel.h"

namespace {

using namespace app_test;

struct Outcome {
  std::map<std::string, int> queues;
  int crowd = -1, stack = -1;
  int givingDressed = 0;  // visitors in the giving queue wearing all their clothes
};

Outcome Replay(const fs::path& dataDir, const std::string& replay) {
  Outcome out;
  app::GameApp game(ReplayOptions(dataDir, replay));
  EXPECT_EQ(game.Run(), 0);
  ph::Engine& engine = game.GetEngine();
  for (auto* q : engine.FindComponents<park::CustomerQueue>()) {
    out.queues[q->GetNode().Name()] = q->CustomersCount();
    if (q->GetNode().Name() != "TicketWindowsGivingQueue") continue;
    for (const auto& c : q->Customers()) {
      bool dressed = c && !c->Clothes().empty();
      for (const auto& piece : c->Clothes()) dressed = dressed && piece->GetNode().ActiveSelf();
      out.givingDressed += dressed;
    }
  }
  out.crowd = engine.FindComponent<park::Crowd>()->Count();
  out.stack = engine.FindComponent<park::Inventory>()->Count();
  return out;
}

// From a save past the tutorial: the slice's first bus lets four visitors off at the stop; the
// player collects them as a crowd, walks them into the ticket building's taking queue, and the one
// open window serves them one by one into the giving queue, in their clothes.
TEST(SliceReplayTest, VisitorsFromTheBusEndInTheirClothesInTheGivingQueue) {
  const fs::path dir = TempDir("bus-to-tickets");
  SeedPastTheTutorial(dir);
  const Outcome out = Replay(dir, "bus_to_tickets.json");
  // The regular traffic's next bus, 10 s after the first, leaves its four at the stop.
  EXPECT_EQ(out.queues, (std::map<std::string, int>{{"BusStopQueue", 4},
                                                    {"TicketWindowsGivingQueue", 4},
                                                    {"TicketWindowsTakingQueue", 0}}));
  EXPECT_EQ(out.givingDressed, 4);
  EXPECT_EQ(out.crowd, 0);
  EXPECT_EQ(out.stack, 0);
  // Nothing was bought or collected: the wallet was never touched.
  auto store = ph::OpenPrefsStore(dir);
  EXPECT_FALSE(store->HasKey("Money"));
  store.reset();
  fs::remove_all(dir);
}

// A save past the tutorial with 1050 in the wallet: the player walks to the bus stop's
// station and presses "more buses" four times, then the queue upgrade once. The bus level
// goes 0, 1, 2, 3 (then stays, at its top) while the wallet pays 100, 350 and 600; the last
// press finds the wallet empty, changes nothing and flashes the money counter.
TEST(SliceReplayTest, UpgradesBoughtAtTheBusStopRaiseTheStoredLevelAndPayItsCost) {
  const fs::path seed = TempDir("upgrades-seed");
  {
    SeedPastTheTutorial(seed);
    ph::OpenPrefsStore(seed)->SetInt("Money", 1050);
  }
  struct Step {
    double until;
    int level, money;
  };
  // Presses at 2.5, 3.0, 3.5 (buys), 4.0 (at the top), 4.5 (queue upgrade, refused).
  const std::vector<Step> steps = {{2.4, 0, 1050}, {2.7, 1, 950}, {3.2, 2, 600},
                                   {3.7, 3, 0},    {4.2, 3, 0},   {4.6, 3, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE("until " + std::to_string(step.until));
    const fs::path dir = TempDir("upgrades");
    fs::copy(seed, dir, fs::copy_options::recursive);
    app::Options o = ReplayOptions(dir, "upgrades_at_bus_stop.json");
    o.simSeconds = step.until;
    bool flashing = false, panelOpen = false;
    std::string busButtonCost;
    {
      app::GameApp game(o);
      ASSERT_EQ(game.Run(), 0);
      ph::Engine& engine = game.GetEngine();
      auto* counter = engine.FindComponent<ui::MoneyCountView>();
      flashing = counter && counter->BgColorTweener().IsActive();
      auto* panel = engine.FindComponent<ui::UpgradePanel>(true);
      panelOpen = panel && panel->IsInteractable();
      if (panel && panel->SecondButton())
        busButtonCost = panel->SecondButton()->_costDisplay->GetText();
    }
    auto store = ph::OpenPrefsStore(dir);
    EXPECT_EQ(store->GetInt("BusStop_bus_stop_level", 0), step.level);
    EXPECT_EQ(store->GetInt("BusStop_queue_level", 0), 0);
    EXPECT_EQ(store->GetInt("Money", -1), step.money);
    EXPECT_EQ(panelOpen, step.until > 2.0);
    if (step.level == 3) EXPECT_EQ(busButtonCost, "MAX");
    // Only the refused press flashes the counter.
    EXPECT_EQ(flashing, step.until == 4.6);
    store.reset();
    fs::remove_all(dir);
  }
  fs::remove_all(seed);
}

}  // namespace
