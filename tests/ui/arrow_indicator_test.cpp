#include "ui/arrow_indicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "park/i_player.h"
#include "park/level_manager.h"
#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"
#include "ui/hud_builder.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

// The indicator only asks where the player stands.
class StandingPlayer : public park::IPlayer {
 public:
  park::MovementInfo* MovementInfo() const override { return nullptr; }
  park::Inventory* Inventory() const override { return nullptr; }
  park::Crowd* Crowd() const override { return nullptr; }
};

TEST(ArrowIndicatorAngle, TurnsFromThePlayerTowardsTheGoal) {
  struct Case {
    const char* name;
    glm::vec3 player, target;
    float degrees;
  };
  const std::vector<Case> cases = {
      {"goal ahead (+z)", {0, 0, -5}, {0, 0, 0}, 0.0f},
      {"goal to the right (+x)", {0, 0, 0}, {5, 0, 0}, -90.0f},
      {"goal to the left", {0, 0, 0}, {-3, 0, 0}, 90.0f},
      {"goal behind", {0, 0, 4}, {0, 0, 0}, 180.0f},
      {"goal ahead to the right", {0, 0, 0}, {2, 0, 2}, -45.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ArrowIndicator::AngleTowards(c.player, c.target), c.degrees, 1e-3f) << c.name;
}

class ArrowIndicatorTest : public uitest::UiTestFixture {
 protected:
  // The rectangle's turn about the screen's normal, in (-180, 180].
  static float TurnZ(const ArrowIndicator& indicator) {
    float z = indicator.GetNode().LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(ArrowIndicatorTest, ShowsTheArrowOnlyNearTheEdgeAndTurnsItTowardsTheGoal) {
  auto& hub = engine->CreateNode("Level").AddComponent<park::LevelManager>();
  ph::Node& playerNode = engine->CreateNode("Player");
  playerNode.SetPosition({0, 0, 0});
  hub.SetPlayer(ph::Ref<park::IPlayer>(playerNode.AddComponent<StandingPlayer>()));
  ArrowIndicator& indicator = BuildArrowIndicator(Views());
  EXPECT_FALSE(indicator.GetNode().ActiveSelf());  // made switched off
  ph::Node& goal = engine->CreateNode("Goal");
  goal.SetPosition({0.5f, 0, 0});

  indicator.SwitchOn();
  indicator.SetIndicatorTarget(goal);
  Step(2);
  // On the screen: the indicator sits on the goal, without its arrow.
  EXPECT_FALSE(indicator.Arrow()->ActiveSelf());
  EXPECT_NEAR(TurnZ(indicator), -90.0f, 0.01f);

  // Far off to the right: held at the screen's edge, the arrow shown and turned.
  goal.SetPosition({60, 0, 60});
  Step(1);
  EXPECT_TRUE(indicator.Arrow()->ActiveSelf());
  EXPECT_TRUE(indicator.TargetBehindTheScreen());
  EXPECT_GT(indicator.Rect()->AnchorMin().x, 0.9f);
  EXPECT_NEAR(TurnZ(indicator), -45.0f, 0.01f);

  // The goal gone: the indicator goes with it.
  ph::Ref<ph::Node> alive(indicator.GetNode());
  engine->Destroy(goal);
  Step(2);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace ui
