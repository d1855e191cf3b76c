#include "park/cash.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "hub_test_fixture.h"
#include "platform/core/node.h"

namespace park {
namespace {

class CashTest : public test::HubTestFixture {
 protected:
  Cash& MakeBill(const glm::vec3& at) {
    ph::Node& node = engine->CreateNode("Bill");
    node.SetPosition(at);
    node.SetEulerAngles({0, 30, 0});
    return node.AddComponent<Cash>();
  }
};

TEST_F(CashTest, FlightFollowsAMovingTargetAndEndsOneUnitAboveIt) {
  Cash& bill = MakeBill({0, 0, 0});
  ph::Node& target = engine->CreateNode("Target");
  target.SetPosition({10, 0, 0});
  Step(1);
  bill.MoveToDynamicTarget(ph::Ref<ph::Node>(target), false);

  // The target walks on while the bill flies; the bill aims at where it is now.
  int frames = 0;
  while (bill.GetNode().ActiveSelf() && frames < 60) {
    target.SetPosition(target.Position() + glm::vec3(0, 0, 0.1f));
    Step(1);
    ++frames;
    if (bill.GetNode().ActiveSelf()) EXPECT_LE(bill.GetNode().Position().x, 10.0f + 1e-4f);
  }
  // Five units of progress a second: 0.2 s of flight plus the frame that ends it.
  EXPECT_EQ(frames, 13);
  EXPECT_FALSE(bill.GetNode().ActiveSelf());
  EXPECT_FALSE(bill.IsFlying());
  const glm::vec3 landed = bill.GetNode().Position();
  EXPECT_NEAR(landed.x, 10.0f, 1e-4f);
  EXPECT_NEAR(landed.y, 1.0f, 1e-4f);
  // Where the target stood one frame before the end.
  EXPECT_NEAR(landed.z, target.Position().z - 0.1f, 1e-3f);
  EXPECT_FLOAT_EQ(bill.GetNode().LocalScale().x, 1.0f);
}

TEST_F(CashTest, FlightWithKillOnCompleteDestroysTheBill) {
  Cash& bill = MakeBill({0, 0, 0});
  ph::Node& target = engine->CreateNode("Target");
  ph::Ref<Cash> ref(bill);
  Step(1);
  bill.MoveToDynamicTarget(ph::Ref<ph::Node>(target), true);
  Run(0.3);
  EXPECT_FALSE(ref);
}

TEST_F(CashTest, ResetPutsTheBillBackAndShowGrowsItFromNothing) {
  Cash& bill = MakeBill({1, 0.5f, 2});
  const glm::quat placed = bill.GetNode().Rotation();
  Step(1);
  bill.GetNode().SetPosition({7, 7, 7});
  bill.GetNode().SetEulerAngles({10, 20, 30});
  bill.ResetTransformToDefault();
  EXPECT_NEAR(glm::distance(bill.GetNode().Position(), glm::vec3(1, 0.5f, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(bill.GetNode().Rotation(), placed)), 1.0f, 1e-5f);

  bill.Show();
  EXPECT_FLOAT_EQ(bill.GetNode().LocalScale().x, 0.0f);
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    Step(1);
    peak = std::max(peak, bill.GetNode().LocalScale().x);
  }
  // "OutBack" overshoots before it settles at full size.
  EXPECT_GT(peak, 1.0f);
  EXPECT_FLOAT_EQ(bill.GetNode().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace park
