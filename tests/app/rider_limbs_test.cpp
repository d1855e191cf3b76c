// Riders seen as a player sees them through a recorded round: while the ride runs, a rider's
// limp arms and head swing with the seat instead of shaking against the body.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "app_test_support.h"
#include "game_runs.h"
#include "park/attraction.h"
#include "park/customer.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace app_test;

// Each frame, the far end of every swinging limb of every rider of a running ride, in the
// space of the body it hangs from; the second difference of that point, frame to frame.
class RiderLimbs {
 public:
  void Look(ph::Engine& engine) {
    std::map<const ph::Node*, std::vector<glm::vec3>> seen;
    for (park::Attraction* ride : engine.FindComponents<park::Attraction>()) {
      if (ride->CurrentState() != park::Attraction::State::Active) continue;
      for (const auto& rider : ride->Customers()) {
        const park::Customer* c = rider.Get();
        if (!c) continue;
        for (const auto* joint : c->GetNode().GetComponentsInChildren<ph::ConeTwistJoint>()) {
          const ph::Rigidbody* body = joint->ConnectedBody();
          if (!body) continue;
          const ph::Node& limb = joint->GetNode();
          std::vector<glm::vec3> ends = _ends[&limb];
          ends.push_back(body->GetNode().InverseTransformPoint(limb.TransformPoint({0, -0.3f, 0})));
          if (ends.size() > 3) ends.erase(ends.begin());
          if (ends.size() == 3) jerks.push_back(glm::length(ends[2] - 2.0f * ends[1] + ends[0]));
          seen[&limb] = std::move(ends);
        }
      }
    }
    _ends = std::move(seen);
  }

  std::vector<float> jerks;

 private:
  std::map<const ph::Node*, std::vector<glm::vec3>> _ends;
};

TEST(RiderLimbsTest, RidersLimbsSwingWithTheSeatWithoutShaking) {
  SKIP_UNDER_SANITIZERS();
  const fs::path dir = TempDir("rider-limbs");
  SeedBought(dir, {"BusStopZone", "TicketWindowsZone", "SpinnerZone"});
  RiderLimbs limbs;
  ASSERT_EQ(RunLookingAtEachFrame(ReplayOptions(dir, "earning_round.json"),
                                  [&](ph::Engine& engine) { limbs.Look(engine); }),
            0);
  ASSERT_GT(limbs.jerks.size(), 1000u) << "the round runs its ride with riders";
  std::vector<float>& j = limbs.jerks;
  std::nth_element(j.begin(), j.begin() + static_cast<long>(j.size() / 2), j.end());
  // Dragged through their sockets by a seat that moves every frame while the limbs move at
  // every physics step, the limbs jumped back and forth against the body: the median change
  // of motion from one frame to the next was 0.011 m at the hand (0.001 m swinging with it).
  EXPECT_LT(j[j.size() / 2], 0.004f) << "of " << j.size();
  fs::remove_all(dir);
}

}  // namespace
