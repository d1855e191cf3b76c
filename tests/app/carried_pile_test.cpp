// The carried pile seen as a player sees it through a recorded round: wherever he walks
// straight at an even speed, the pile goes with him, without shaking against him.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app_test_support.h"
#include "game_runs.h"
#include "park/inventory.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace {

using namespace app_test;

struct PileWatch {
  int evenFrames = 0;     // frames that end three in a row of the same straight walk
  float largestJerk = 0;  // of the pile's top in his space, frame to frame
  int frameOfLargest = 0;
};

class PileOnTheWalk {
 public:
  void Look(ph::Engine& engine, PileWatch& w) {
    ++_frame;
    if (!_inventory) _inventory = ph::Ref<park::Inventory>(engine.FindComponent<park::Inventory>());
    park::Inventory* inventory = _inventory.Get();
    if (!inventory || inventory->Count() < 2) return Forget();
    const ph::Node& player = inventory->GetNode();
    const ph::Node* top = inventory->Points()[static_cast<size_t>(inventory->Count() - 1)].Get();
    if (!top) return Forget();
    Sample now{player.Position(), player.Rotation(), player.InverseTransformPoint(top->Position()),
               inventory->Count()};
    _last.push_back(now);
    if (_last.size() > 3) _last.erase(_last.begin());
    if (_last.size() < 3 || !EvenWalk()) return;
    ++w.evenFrames;
    const float jerk = glm::length(_last[2].top - 2.0f * _last[1].top + _last[0].top);
    if (jerk > w.largestJerk) {
      w.largestJerk = jerk;
      w.frameOfLargest = _frame;
    }
  }

 private:
  struct Sample {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 top;
    int count;
  };
  void Forget() { _last.clear(); }
  // The same count carried, the same step twice at a walk, no turn.
  bool EvenWalk() const {
    const glm::vec3 a = _last[1].position - _last[0].position;
    const glm::vec3 b = _last[2].position - _last[1].position;
    const bool walking = glm::length(b) > 0.05f && glm::distance(a, b) < 1e-3f;
    const bool straight = std::abs(glm::dot(_last[0].rotation, _last[2].rotation)) > 0.99999f;
    return walking && straight && _last[0].count == _last[2].count;
  }

  ph::Ref<park::Inventory> _inventory;
  std::vector<Sample> _last;
  int _frame = 0;
};

TEST(CarriedPileTest, PileGoesEvenlyWithThePlayerWhereHeWalksStraight) {
  const fs::path dir = TempDir("pile");
  SeedBought(dir, {"BusStopZone", "TicketWindowsZone", "SpinnerZone"});
  PileWatch w;
  PileOnTheWalk pile;
  ASSERT_EQ(RunLookingAtEachFrame(ReplayOptions(dir, "earning_round.json"),
                                  [&](ph::Engine& engine) { pile.Look(engine, w); }),
            0);
  EXPECT_GT(w.evenFrames, 60) << "the round walks straight with a pile";
  // Dragged through its joints, the pile jumped back at every sixth frame: its top's move
  // changed by up to 0.05 m from one frame to the next.
  EXPECT_LT(w.largestJerk, 0.02f) << "at frame " << w.frameOfLargest;
  fs::remove_all(dir);
}

}  // namespace
