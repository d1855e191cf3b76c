#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_runs.h"
#include "park/attraction.h"
#include "park/customer.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/store/prefs_store.h"

namespace {

using namespace app_test;

// Watches the spinning ride from the persistent scene: every visitor that rides it.
class RiderWatch : public ph::Component {
 public:
  std::vector<ph::Ref<park::Customer>> riders;

 protected:
  void Update() override {
    park::Attraction* ride = nullptr;
    for (auto* a : GetEngine().FindComponents<park::Attraction>())
      if (a->GetNode().Name() == "Spinner") ride = a;
    for (const auto& c : ride ? ride->Customers() : std::vector<ph::Ref<park::Customer>>{})
      if (std::find(riders.begin(), riders.end(), c) == riders.end()) riders.push_back(c);
  }
};

// From a save past the tutorial with 1000 in the wallet: the player takes a busload to the
// ticket windows and their giving line's ticket holders onto his stack, buys the spinning
// ride (150), hands the stack to its queue and waits: four riders, 25 each on the ride's
// pile, all four walked out of the park.
TEST(RideReplayTest, ARideBoughtAndFedFromTheTicketWindowsPaysItsPileForEachRider) {
  const fs::path dir = TempDir("ride-round");
  SeedPastTheTutorial(dir);
  ph::OpenPrefsStore(dir)->SetInt("Money", 1000);
  const app::Options o = ReplayOptions(dir, "ride_round.json");
  std::vector<ph::Ref<park::Customer>> riders;
  int stillInPark = -1;
  {
    app::GameApp game(o);
    RiderWatch* watch = nullptr;
    game.SetBootHook([&](ph::Engine& engine) {
      ph::Node& node = engine.CreateNode("RiderWatch");
      engine.DontDestroyOnLoad(node);
      watch = &node.AddComponent<RiderWatch>();
    });
    ASSERT_EQ(game.Run(), 0);
    riders = watch->riders;
    // Every rider has walked out through the gate and is gone.
    stillInPark = 0;
    for (const auto& r : riders) stillInPark += r ? 1 : 0;
  }
  auto store = ph::OpenPrefsStore(dir);
  EXPECT_EQ(store->GetInt("SpinnerZone_currentCost", -1), 0);
  EXPECT_EQ(store->GetInt("SpinnerPile_money", -1), 25 * static_cast<int>(riders.size()));
  EXPECT_EQ(riders.size(), 4u);
  EXPECT_EQ(stillInPark, 0);
  EXPECT_EQ(store->GetInt("Money", -1), 850);
  store.reset();
  fs::remove_all(dir);
}

}  // namespace
