// Each ride in the real window, mid-ride with riders: the save has the three rides bought, a
// helper puts visitors into the ride's queue and the player south of it, so the camera shows
// it. The picture is kept when PARKHAND_KEEP_SHOTS names a folder.

#include <gtest/gtest.h>

#include <string>

#include "app/visitor_template.h"
#include "framework/data/prefs_backend.h"
#include "game_runs.h"
#include "park/attraction.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/i_player.h"
#include "park/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/image.h"
#include "platform/store/prefs_store.h"

namespace {

using namespace app_test;

// Lives in the persistent scene: once the game scene is up, fills the ride's queue and moves
// the player to where the camera looks at the ride.
class RideFeeder : public ph::Component {
 public:
  std::string ride;
  glm::vec3 playerAt{0};
  int riders = 4;

 protected:
  void Update() override {
    if (_done) return;
    park::LevelManager* hub = park::LevelManager::Instance();
    if (!hub || !hub->Player()) return;
    park::Attraction* target = nullptr;
    for (auto* a : GetEngine().FindComponents<park::Attraction>())
      if (a->GetNode().Name() == ride) target = a;
    if (!target || !target->Queue()) return;
    hub->Player()->GetNode().SetPosition(playerAt);
    const ph::Template* visitor = GetEngine().FindTemplate(app::kVisitorTemplateName);
    for (int i = 0; visitor && i < riders; ++i) {
      ph::Node& n = GetEngine().Instantiate(*visitor, target->Queue()->GetNode().Position());
      target->Queue()->TryAddCustomer(*n.GetComponent<park::Customer>(), false);
    }
    _done = true;
  }

 private:
  bool _done = false;
};

struct RideShot {
  const char* ride;
  glm::vec3 playerAt;
  int riders;
  double seconds;  // into the run: boarding, the second before, then part of the ride
};

class RidesRenderTest : public ::testing::TestWithParam<RideShot> {};

TEST_P(RidesRenderTest, TheRideRunsWithItsRidersInTheWindow) {
  const RideShot shot = GetParam();
  const fs::path dir = TempDir(std::string("ride-") + shot.ride);
  SeedBought(dir / "save",
             {"SpinnerZone", "SwingBoatZone", "TrackRideZone", "BusStopZone", "TicketWindowsZone"});
  app::Options o = GameOptions(dir / "save");
  o.simSeconds = shot.seconds;
  o.seed = 3;
  o.screenshot = ShotPath(dir, shot.ride);
  app::GameApp game(o);
  game.SetBootHook([&](ph::Engine& engine) {
    auto& feeder = AddPersistent<RideFeeder>(engine, "RideFeeder");
    feeder.ride = shot.ride;
    feeder.playerAt = shot.playerAt;
    feeder.riders = shot.riders;
  });
  ASSERT_EQ(game.Run(), 0);
  park::Attraction* ride = nullptr;
  for (auto* a : game.GetEngine().FindComponents<park::Attraction>())
    if (a->GetNode().Name() == shot.ride) ride = a;
  ASSERT_NE(ride, nullptr);
  EXPECT_EQ(ride->CurrentState(), park::Attraction::State::Active);
  EXPECT_EQ(static_cast<int>(ride->Customers().size()), shot.riders);
  EXPECT_TRUE(ph::ReadPng(o.screenshot)) << o.screenshot;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Rides, RidesRenderTest,
                         ::testing::Values(RideShot{"Spinner", {9, 0, -14}, 4, 4.6},
                                           RideShot{"SwingBoat", {-6, 0, 14}, 4, 4.5},
                                           RideShot{"TrackRide", {8, 0, 13}, 6, 4.8}),
                         [](const auto& info) { return std::string(info.param.ride); });

}  // namespace
