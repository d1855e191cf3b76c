#include "park/carry_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
  const glm::vec3 lean = TopLean(9);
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

// He walks per frame (60 a second) and the stack sways per physics step (50 a second). At an
// even walk, straight or round a circle, the pile must go with him: in his space its top may
// still sway, but evenly, without the jump at every sixth frame, where a step falls after two
// frames' walk (0.1 m there, when the stack was dragged through its joints).
struct EvenWalk {
  const char* name;
  float turnDegreesPerSecond;  // of the stick's direction
};

class PileOnAnEvenWalk : public CarryBuilderTest, public ::testing::WithParamInterface<EvenWalk> {};

TEST_P(PileOnAnEvenWalk, TopMovesEvenlyWithThePlayer) {
  auto visitors = MakeVisitors(6);
  Step(1);
  for (Customer* c : visitors) ASSERT_TRUE(groups.inventory->TryAddCustomer(*c));
  Run(1.0);
  float heading = 0;
  std::vector<glm::vec3> top;
  for (int i = 0; i < 180; ++i) {
    heading += glm::radians(GetParam().turnDegreesPerSecond) / 60.0f;
    Axes().SetOverride(std::sin(heading), std::cos(heading));
    Step(1);
    if (i >= 60) top.push_back(TopLean(9));  // past the throw back of setting off
  }
  float largestMove = 0, largestJerk = 0;
  for (size_t i = 2; i < top.size(); ++i) {
    largestMove = std::max(largestMove, glm::length(top[i] - top[i - 1]));
    largestJerk = std::max(largestJerk, glm::length(top[i] - 2.0f * top[i - 1] + top[i - 2]));
  }
  EXPECT_LT(largestMove, 0.02f) << "per frame, in his space";
  EXPECT_LT(largestJerk, 0.02f) << "change of that move from one frame to the next";
  EXPECT_GT(glm::length(top.back()), 0.05f) << "leaning as he walks";
}

INSTANTIATE_TEST_SUITE_P(Walks, PileOnAnEvenWalk,
                         ::testing::Values(EvenWalk{"Straight", 0}, EvenWalk{"Circle", 90}),
                         [](const auto& info) { return std::string(info.param.name); });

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
