#include "park/carry_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "group_test_fixture.h"
#include "park/crowd.h"
#include "park/inventory.h"
#include "platform/input/joystick_axes.h"
#include "player/player.h"
#include "player/player_builder.h"

namespace park {
namespace {

class CarryBuilderTest : public test::GroupTestFixture {
 protected:
  void SetUp() override {
    GroupTestFixture::SetUp();
    groups = BuildCarryGroups(player::BuildPlayer(*playerNode), layout);
  }
  ph::JoystickAxes& Axes() { return engine->System<ph::JoystickAxes>(); }
  // How far the top point stands from straight above the bottom one, in the player's space.
  glm::vec3 TopLean(int top) const {
    const auto& points = groups.inventory->Points();
    const glm::vec3 rise =
        playerNode->InverseTransformPoint(points[static_cast<size_t>(top)]->Position()) -
        playerNode->InverseTransformPoint(points[0]->Position());
    return rise - glm::vec3(0, layout.stackSpacing * static_cast<float>(top), 0);
  }

  CarryLayout layout;
  CarryGroups groups;
};

TEST_F(CarryBuilderTest, StackLeansBackWhileWalkingAndStandsUpAgain) {
  auto visitors = MakeVisitors(6);
  Step(1);
  for (Customer* c : visitors) ASSERT_TRUE(groups.inventory->TryAddCustomer(*c));
  Run(1.0);
  EXPECT_LT(glm::length(TopLean(9)), 0.02f) << "upright while standing";

  // Walking towards +z (the way he faces): the top swings back, towards -z.
  Axes().SetOverride(0, 1);
  Run(1.4);
  // The player walks per frame and the stack per physics step, so it rocks a little over the
  // six frames in which five steps fall: take the mean of one such round.
  glm::vec3 lean(0.0f);
  for (int i = 0; i < 6; ++i) {
    Step(1);
    lean += TopLean(9) / 6.0f;
  }
  EXPECT_LT(lean.z, -0.05f);
  EXPECT_LT(std::abs(lean.x), 0.02f);
  // The bend limits keep it a lean, not a fold.
  EXPECT_LT(glm::length(lean), 1.5f);
  // The carried visitors ride along with their points.
  EXPECT_NEAR(glm::distance(visitors[5]->GetNode().Position(),
                            groups.inventory->Points()[5]->TransformPoint(
                                visitors[5]->GetNode().LocalPosition())),
              0.0f, 1e-3f);
  EXPECT_GT(visitors[0]->GetNode().Position().z, 5.0f);

  // On stopping it swings forward past upright and settles.
  Axes().SetOverride(0, 0);
  float forward = 0;
  for (int i = 0; i < 60; ++i) {
    Step(1);
    forward = std::max(forward, TopLean(9).z);
  }
  EXPECT_GT(forward, 0.1f);
  Run(2.0);
  EXPECT_LT(glm::length(TopLean(9)), 0.05f);
}

TEST_F(CarryBuilderTest, CrowdWalksBehindInPairs) {
  auto visitors = MakeVisitors(4);
  Step(1);
  for (Customer* c : visitors) ASSERT_TRUE(groups.crowd->TryAddCustomer(*c));
  Axes().SetOverride(1, 0);
  Run(2.0);
  Axes().SetOverride(0, 0);
  Run(1.5);
  for (size_t i = 0; i < visitors.size(); ++i) {
    const glm::vec3 local = playerNode->InverseTransformPoint(visitors[i]->GetNode().Position());
    EXPECT_NEAR(local.x, i % 2 == 0 ? -layout.crowdHalfWidth : layout.crowdHalfWidth, 0.02f) << i;
    EXPECT_NEAR(local.z, -1.0f - layout.crowdRowSpacing * static_cast<float>(i / 2), 0.02f) << i;
  }
}

}  // namespace
}  // namespace park
