/*
 * Exercises the stack of visitors a player carries, using a real player, ragdolls, tweens and HUD
 * counter. Visitors go in through TryAddCustomer, become children of the stack's points and come
 * off again through TryGetCustomer, last in first out. Count, label and counter position are
 * checked straight after each call, while poses and shadows are checked only after the clock has
 * run past their tweens.
 */
#include "park/inventory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "group_test_fixture.h"
#include "park/customer_moving.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"
#include "player/player.h"
#include "player/player_builder.h"
#include "ui/shadow.h"
#include "visitor_probe.h"

namespace park {
namespace {

// Every second visitor gets this negated, so x and z change sign while the zero y keeps both kinds
// level with their point.
constexpr glm::vec3 kOffset{0.6f, 0.0f, 0.1f};

class InventoryTest : public test::GroupTestFixture {
 protected:
  // The real player (its animator follows the stack), with the stack beside his chest.
  Inventory& MakeStack(int capacity = 5) {
    player::BuildPlayer(*playerNode);
    auto& stack = playerNode->AddComponent<Inventory>();
    // The number of points is the capacity the label shows; five of them stand at heights 1.2,
    // 1.55, 1.9, 2.25 and 2.6.
    stack.SetPoints(MakePoints("Stack", capacity, {0, 1.2f, 0.5f}, {0, 0.35f, 0}));
    ph::Node& counter = playerNode->CreateChild("StackCounter");
    // Starts above every point, so finding it on a point later proves that the stack moved it.
    counter.SetLocalPosition({0, 5, 0});
    stack.SetCounterPoint(ph::Ref<ph::Node>(counter));
    stack.SetPositionOffset(kOffset);
    return stack;
  }

  static bool SameRotation(const glm::quat& a, const glm::vec3& euler) {
    // A quaternion and its negation are the same turn, hence the absolute value; the tolerance
    // allows about 1.6 degrees.
    return std::abs(glm::dot(a, ph::EulerToQuat(euler))) > 1.0f - 1e-4f;
  }
  static float ShadowAlpha(const Customer& c) {
    return dynamic_cast<ui::Shadow*>(c.Shadow())->SpriteRenderer()->Alpha();
  }
};

TEST_F(InventoryTest, EmptyStackShowsNothingYetCountsZeroAtItsFirstPoint) {
  Inventory& stack = MakeStack(5);
  Step(1);
  ASSERT_NE(stack.GetCounterView(), nullptr);
  EXPECT_EQ(Text(stack.GetCounterView()), "0/5");
  EXPECT_FALSE(View(stack.GetCounterView())->IsShown());
  EXPECT_EQ(View(stack.GetCounterView())->Target(), stack.CounterPoint());
  // The first refresh puts it on the first point.
  MakeVisitor();
  Step(1);
  // Adding and taking one visitor forces a refresh at count zero, where the counter must rest on
  // point 0 although no visitor is left.
  stack.TryAddCustomer(MakeVisitor());
  stack.TryGetCustomer();
  EXPECT_EQ(stack.CounterPoint()->Position(), stack.Points()[0]->Position());
  EXPECT_FALSE(View(stack.GetCounterView())->IsShown());
}

TEST_F(InventoryTest, VisitorsLieAcrossTheStackHeadLeftAndHeadRightInTurn) {
  Inventory& stack = MakeStack(5);
  auto visitors = MakeVisitors(3);
  // The figures as built, then mid-stride when they are picked up.
  std::vector<std::vector<glm::quat>> restPose;
  for (Customer* c : visitors) {
    restPose.emplace_back();
    // The rest pose has to be read before walking starts, or the bent limbs would become the
    // expected values.
    for (const auto& part : c->RagdollController()->AllParts())
      restPose.back().push_back(part->GetNode().LocalRotation());
    c->Moving()->GoTo(c->GetNode().Position() + glm::vec3(0, 0, 20));
  }
  Run(0.3);
  for (Customer* c : visitors) ASSERT_TRUE(stack.TryAddCustomer(*c));
  EXPECT_TRUE(View(stack.GetCounterView())->IsShown());
  EXPECT_EQ(Text(stack.GetCounterView()), "3/5");
  // With three carried, the counter sits on index 2, the highest occupied point and not the next
  // free one.
  EXPECT_EQ(stack.CounterPoint()->Position(), stack.Points()[2]->Position());
  Run(0.5);  // past the 0.4 s jump and turn

  // Even indices take the offset as it is with a +90 roll, odd ones the negated offset with -90.
  const glm::vec3 offsets[] = {kOffset, -kOffset, kOffset};
  const glm::vec3 rotations[] = {{-90, 0, 90}, {-90, 0, -90}, {-90, 0, 90}};
  for (size_t i = 0; i < visitors.size(); ++i) {
    ph::Node& n = visitors[i]->GetNode();
    EXPECT_EQ(n.Parent(), stack.Points()[i].Get()) << i;
    EXPECT_NEAR(glm::distance(n.LocalPosition(), offsets[i]), 0.0f, 1e-4f) << i;
    EXPECT_TRUE(SameRotation(n.LocalRotation(), rotations[i])) << i;
    // Stiff: nothing simulated, the animator off, every limb straight at its rest pose.
    EXPECT_FALSE(test::AnimatorEnabledOf(n)) << i;
    const auto& parts = visitors[i]->RagdollController()->AllParts();
    for (size_t k = 0; k < parts.size(); ++k) {
      EXPECT_FALSE(parts[k]->Active()) << i << " part " << k;
      EXPECT_TRUE(glm::abs(glm::dot(parts[k]->GetNode().LocalRotation(), restPose[i][k])) >
                  0.99999f)
          << i << " part " << k;
    }
    EXPECT_NEAR(ShadowAlpha(*visitors[i]), 0.0f, 1e-4f);
  }
  EXPECT_TRUE(test::CarryingOf(*playerNode));
}

TEST_F(InventoryTest, TopComesOffFirstWhereItLiesWithItsShadowBack) {
  Inventory& stack = MakeStack(3);
  auto visitors = MakeVisitors(4);
  Step(1);
  // Read before any pickup fades it, as the value the shadow must return to at the end.
  const float shadowAlpha = ShadowAlpha(*visitors[0]);
  int changes = 0;
  auto token = stack.OnCountChanged().Subscribe([&] { ++changes; });
  for (int i = 0; i < 3; ++i) stack.TryAddCustomer(*visitors[static_cast<size_t>(i)]);
  EXPECT_TRUE(stack.IsFull());
  EXPECT_FALSE(stack.TryAddCustomer(*visitors[3]));
  // A refused visitor is left unparented and raises no count change.
  EXPECT_EQ(visitors[3]->GetNode().Parent(), nullptr);
  EXPECT_EQ(changes, 3);
  Run(0.6);

  for (int i = 2; i >= 0; --i) {
    // Taken before the call, because removal clears the parent and must still keep the world
    // position.
    const glm::vec3 where = visitors[static_cast<size_t>(i)]->GetNode().Position();
    ph::Ref<Customer> got = stack.TryGetCustomer();
    ASSERT_EQ(got.Get(), visitors[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(got->GetNode().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(got->GetNode().Position(), where), 0.0f, 1e-4f);
    // Limp again: the taker decides what happens next.
    EXPECT_TRUE(got->RagdollController()->ArmParts()[0]->Active());
    // Here i is also the number left: after the first take the label reads 2/3 and the counter
    // drops to point 1.
    EXPECT_EQ(Text(stack.GetCounterView()), std::to_string(i) + "/3");
    EXPECT_EQ(stack.CounterPoint()->Position(),
              stack.Points()[static_cast<size_t>(std::max(i - 1, 0))]->Position());
    EXPECT_EQ(View(stack.GetCounterView())->IsShown(), i > 0);
    EXPECT_EQ(test::CarryingOf(*playerNode), i > 0);
  }
  // Three adds and three takes make six; neither the refused add nor the take from an empty stack
  // counts.
  EXPECT_EQ(changes, 6);
  EXPECT_FALSE(stack.TryGetCustomer());
  EXPECT_EQ(changes, 6);
  Run(0.6);
  EXPECT_NEAR(ShadowAlpha(*visitors[0]), shadowAlpha, 1e-4f);
}

TEST_F(InventoryTest, CarriedVisitorsTravelWithThePlayer) {
  Inventory& stack = MakeStack(2);
  Customer& c = MakeVisitor();
  Step(1);
  stack.TryAddCustomer(c);
  Run(0.5);
  playerNode->SetPosition({10, 0, -3});
  Step(1);
  // The expected spot comes from the point's transform after the move, so it holds wherever the
  // player ends up.
  EXPECT_NEAR(glm::distance(c.GetNode().Position(), stack.Points()[0]->TransformPoint(kOffset)),
              0.0f, 1e-3f);
}

TEST_F(InventoryTest, PointsWithOffsetStackUpTheirPoints) {
  Inventory& stack = MakeStack(4);
  // Replaces the heights and the forward shift set by MakeStack: the points now stand at 0, 0.5, 1
  // and 1.5.
  stack.SetPointsWithOffset(0.5f);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(stack.Points()[static_cast<size_t>(i)]->LocalPosition(),
              glm::vec3(0, 0.5f * static_cast<float>(i), 0));
}

}  // namespace
}  // namespace park
