/*
 * Checks a group of visitors that follows the player, each on a point of its own, and the counter
 * label that floats over them. MakeCrowd() hangs the points and the label's view point on the
 * player node; the tests need a Step() after it before the counter view exists. Visitors are then
 * added and taken back, and the tests compare follow targets, label text, change events and
 * positions. The last test runs the same add and take without a UI.
 */
#include "park/crowd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "group_test_fixture.h"
#include "park/customer_moving.h"
#include "platform/core/log.h"
#include "visitor_probe.h"

namespace park {
namespace {

class CrowdTest : public test::GroupTestFixture {
 protected:
  // Ten follow points in a zig-zag behind the player, so the box around them grows both ways.
  Crowd& MakeCrowd(int capacity = 10) {
    // The number of points is the crowd's capacity, which the label shows as the second number in
    // "10/10".
    std::vector<ph::Ref<ph::Node>> points;
    for (int i = 0; i < capacity; ++i) {
      ph::Node& pt = playerNode->CreateChild("Follow" + std::to_string(i));
      // The sides run -0.5, 1, -1.5, 0.5, -1, 1.5 and then repeat. The uneven widths make the
      // centre of the box differ from the mean of the points, which the label test relies on.
      const float side = (i % 2 == 0 ? -0.5f : 0.5f) * static_cast<float>(i % 3 + 1);
      pt.SetLocalPosition({side, 0, -1.0f - 0.7f * static_cast<float>(i)});
      points.emplace_back(pt);
    }
    ph::Node& counter = playerNode->CreateChild("CrowdCounter");
    // Starts in front of the player while the points lie behind him, so the label has a way to
    // glide.
    counter.SetLocalPosition({0, 0, 3});
    auto& crowd = playerNode->AddComponent<Crowd>();
    crowd.SetPoints(std::move(points));
    crowd.SetCounterViewPoint(ph::Ref<ph::Node>(counter));
    return crowd;
  }
};

TEST_F(CrowdTest, TakesExactlyItsPointsAndGivesThemBackLastInFirstOut) {
  Crowd& crowd = MakeCrowd(10);
  auto visitors = MakeVisitors(11);
  Step(1);
  int changes = 0;
  auto token = crowd.OnCountChanged().Subscribe([&] { ++changes; });
  ASSERT_NE(crowd.GetCounterView(), nullptr);
  EXPECT_FALSE(View(crowd.GetCounterView())->IsShown());
  EXPECT_TRUE(crowd.IsEmpty());

  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(crowd.TryAddCustomer(*visitors[static_cast<size_t>(i)])) << i;
    // Each one follows the point of its place in the order of joining.
    EXPECT_EQ(visitors[static_cast<size_t>(i)]->Moving()->Target(),
              crowd.Points()[static_cast<size_t>(i)].Get());
    EXPECT_EQ(visitors[static_cast<size_t>(i)]->Moving()->CurrentState(),
              CustomerMoving::State::Follow);
  }
  EXPECT_TRUE(View(crowd.GetCounterView())->IsShown());
  EXPECT_EQ(Text(crowd.GetCounterView()), "10/10");
  EXPECT_TRUE(crowd.IsFull());
  // The eleventh visitor finds no point left. A refusal raises no change event and leaves the
  // visitor in its default state, so the caller can still use it elsewhere.
  EXPECT_FALSE(crowd.TryAddCustomer(*visitors[10]));
  EXPECT_EQ(changes, 10);
  EXPECT_EQ(visitors[10]->Moving()->CurrentState(), CustomerMoving::State::Default);

  // Once visitor i is taken, i visitors remain: the first round takes number 9 and the label reads
  // "9/10". It hides when the last one goes.
  for (int i = 9; i >= 0; --i) {
    ph::Ref<Customer> got = crowd.TryGetCustomer();
    EXPECT_EQ(got.Get(), visitors[static_cast<size_t>(i)]) << i;
    // Still following until whoever took it sends it somewhere.
    EXPECT_EQ(got->Moving()->CurrentState(), CustomerMoving::State::Follow);
    EXPECT_EQ(Text(crowd.GetCounterView()), std::to_string(i) + "/10");
    EXPECT_EQ(View(crowd.GetCounterView())->IsShown(), i > 0);
  }
  EXPECT_EQ(changes, 20);
  // Taking from an empty crowd gives an empty reference and no event, so the count stays at ten
  // joins plus ten leaves.
  EXPECT_FALSE(crowd.TryGetCustomer());
  EXPECT_EQ(changes, 20);
}

TEST_F(CrowdTest, VisitorsCatchUpWithTheirPointsAndWalkWhenThePlayerDoes) {
  Crowd& crowd = MakeCrowd(3);
  auto visitors = MakeVisitors(3);
  Step(1);
  for (Customer* c : visitors) crowd.TryAddCustomer(*c);
  // The points are children of the player and jump with him at once, while the visitors have to
  // cover the distance during the next two seconds.
  playerNode->SetPosition({-5, 0, 0});
  crowd.SetCustomersAnimatorMoveState(0.8f);
  Run(2.0);
  for (size_t i = 0; i < visitors.size(); ++i) {
    EXPECT_LT(glm::distance(visitors[i]->GetNode().Position(), crowd.Points()[i]->Position()),
              0.01f);
    EXPECT_FLOAT_EQ(test::MoveStateOf(visitors[i]->GetNode()), 0.8f);
  }
}

TEST_F(CrowdTest, LabelGlidesToTheCentreOfTheOccupiedPoints) {
  Crowd& crowd = MakeCrowd(10);
  auto visitors = MakeVisitors(4);
  Step(1);
  ph::Node* label = crowd.CounterViewPoint();
  ASSERT_NE(label, nullptr);
  // Loose, so it glides behind the player rather than being carried.
  EXPECT_EQ(label->Parent(), nullptr);
  EXPECT_EQ(View(crowd.GetCounterView())->Target(), label);

  // Empty: heads for the first point.
  EXPECT_EQ(crowd.CounterGoal(), crowd.Points()[0]->Position());

  crowd.TryAddCustomer(*visitors[0]);
  EXPECT_EQ(crowd.CounterGoal(), crowd.Points()[0]->Position());

  for (int i = 1; i < 4; ++i) crowd.TryAddCustomer(*visitors[static_cast<size_t>(i)]);
  // The bounds start inside out, so the first point sets both of them.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 4; ++i) {
    lo = glm::min(lo, crowd.Points()[static_cast<size_t>(i)]->Position());
    hi = glm::max(hi, crowd.Points()[static_cast<size_t>(i)]->Position());
  }
  // With the first four points, in the player's axes, x runs from -1.5 to 1 and z from -3.1 to -1,
  // so the centre is (-0.25, -2.05). The mean of their x values is -0.125, which is far enough
  // away to tell the two apart.
  const glm::vec3 centre = (lo + hi) * 0.5f;
  EXPECT_NEAR(glm::distance(crowd.CounterGoal(), centre), 0.0f, 1e-5f);
  // Not the mean of the points, nor the box of all ten.
  ASSERT_GT(glm::distance(centre, (crowd.Points()[0]->Position() + crowd.Points()[1]->Position() +
                                   crowd.Points()[2]->Position() + crowd.Points()[3]->Position()) /
                                      4.0f),
            0.05f);

  // One frame moves it 5 x dt of the remaining way.
  const glm::vec3 before = label->Position();
  Step(1);
  // At 60 frames a second this is a twelfth of the remaining way. Each frame leaves 11/12 of it,
  // so after the 180 frames below practically nothing is left.
  const glm::vec3 expected = before + (centre - before) * (5.0f / 60.0f);
  EXPECT_NEAR(glm::distance(label->Position(), expected), 0.0f, 1e-4f);
  Run(3.0);
  EXPECT_NEAR(glm::distance(label->Position(), centre), 0.0f, 1e-3f);
}

TEST_F(CrowdTest, WithoutAUiHubTheCrowdStillWorksAndSaysWhy) {
  // The UI has to be gone before the first Step(), which is when the crowd looks for it, and the
  // log capture has to be in place by then to catch the warning.
  hub->SetUI({});
  Crowd& crowd = MakeCrowd(2);
  Customer& c = MakeVisitor();
  ph::LogCapture log;
  Step(1);
  EXPECT_TRUE(
      log.Contains(ph::LogLevel::Warning, "Crowd Player has no UI hub to make its counter view."));
  EXPECT_TRUE(crowd.TryAddCustomer(c));
  EXPECT_EQ(crowd.TryGetCustomer().Get(), &c);
}

}  // namespace
}  // namespace park
