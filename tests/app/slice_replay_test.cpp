#include <gtest/gtest.h>

#include <map>

#include "app/game_app.h"
#include "app_test_support.h"
#include "park/crowd.h"
#include "park/customer_queue.h"
#include "park/inventory.h"
#include "platform/store/prefs_store.h"

namespace {

using namespace app_test;

// The walk kept in tests/replays: gather a crowd at the crowd queue, hand it over, carry a
// stack from the stack queue, hand it over, then step onto the pile. The fares the taking
// side paid into the pile reach the wallet.
TEST(SliceReplayTest, TheWalkthroughEndsWithItsMoneyAndQueues) {
  app::Options o;
  o.headless = true;
  o.noNetwork = true;
  o.dataDir = TempDir("slice-replay");
  o.assetsDir = fs::path(PARKHAND_SOURCE_DIR) / "assets";
  o.replay = fs::path(PARKHAND_SOURCE_DIR) / "tests/replays/slice_walkthrough.json";
  std::map<std::string, int> queues;
  int crowd = -1, stack = -1;
  {
    app::GameApp game(o);
    ASSERT_EQ(game.Run(), 0);
    ph::Engine& engine = game.GetEngine();
    for (auto* q : engine.FindComponents<park::CustomerQueue>())
      queues[q->GetNode().Name()] = q->CustomersCount();
    crowd = engine.FindComponent<park::Crowd>()->Count();
    stack = engine.FindComponent<park::Inventory>()->Count();
  }
  // Giving queues refilled, taking queues emptied by the sink, the player carries nothing.
  EXPECT_EQ(queues, (std::map<std::string, int>{{"CrowdGivingQueue", 4},
                                                {"CrowdTakingQueue", 0},
                                                {"StackGivingQueue", 4},
                                                {"StackTakingQueue", 0}}));
  EXPECT_EQ(crowd, 0);
  EXPECT_EQ(stack, 0);
  // 150 waiting at the start, 9 fares of 25 before he stepped on it, one fare after.
  auto store = ph::OpenPrefsStore(o.dataDir);
  EXPECT_EQ(store->GetInt("Money", -1), 375);
  EXPECT_EQ(store->GetInt("SliceMoneyPile_money", -1), 25);
  store.reset();
  fs::remove_all(o.dataDir);
}

}  // namespace
