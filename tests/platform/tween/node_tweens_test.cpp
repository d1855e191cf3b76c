/*
 * Runs tweens on scene nodes and on plain values, stepping an engine by fixed frame times and
 * comparing the state part-way and at the end. Most cases use a linear ease, so the expected value
 * at a given frame can be worked out by hand. Part-way values are compared within a tolerance,
 * while many final values must equal the target exactly. Tweens advance only when the engine is
 * stepped, so a test can change a node or value between creating a tween and its first update, or
 * between two frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/core/math.h"
#include "platform/tween/tweens.h"
#include "tween_test_util.h"

namespace {

using tweentest::ExpectVec;

// The base class is constructed before this member, so its engine already exists when the node is
// created.
class NodeTweensTest : public tweentest::TweenFixture {
 protected:
  ph::Node& node = engine.CreateNode("n");
};

// Expected forward vector after a turn about y: 0 degrees faces +z, 90 faces +x and -90 faces -x.
glm::vec3 Yaw(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0, std::cos(r)};
}

TEST_F(NodeTweensTest, MovesScalesInWorldAndLocalSpace) {
  // The moved and doubled parent makes world and local results differ: a starts at world x = 10
  // and is at 5 half-way, while b ends at local x = 1, which is world 10 + 2 * 1 = 12.
  ph::Node& parent = engine.CreateNode("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale(glm::vec3(2));
  ph::Node& a = parent.CreateChild("a");
  ph::Node& b = parent.CreateChild("b");
  ph::MoveTo(a, {0, 0, 0}, 1).SetEase(ph::Ease::Linear);
  ph::LocalMoveTo(b, {1, 0, 0}, 1).SetEase(ph::Ease::Linear);
  ph::ScaleTo(node, 2.0f, 1);  // the default ease, OutQuad
  Step(0.1, 5);
  ExpectVec(a.Position(), {5, 0, 0});
  ExpectVec(b.LocalPosition(), {0.5f, 0, 0});
  // OutQuad at half time is 0.75, so the scale from 1 to 2 has reached 1.75.
  ExpectVec(node.LocalScale(), glm::vec3(1.75f));
  Step(0.1, 5);
  ExpectVec(a.Position(), {0, 0, 0});
  EXPECT_EQ(b.LocalPosition(), glm::vec3(1, 0, 0));
  ExpectVec(b.Position(), {12, 0, 0});
  EXPECT_EQ(node.LocalScale(), glm::vec3(2));
}

TEST_F(NodeTweensTest, AJumpRisesPowerAboveTheLineOncePerJumpAndLandsExactly) {
  struct Case {
    int jumps;
    glm::vec3 from, to;
    std::vector<std::pair<int, glm::vec3>> checks;  // (frames of 0.05 s, position)
  };
  // Each hop is a parabola of height 4 * 2 * u * (1 - u) over the line, u being the progress
  // within that hop. One jump at frame 5 has u = 0.25, giving 1.5; two jumps at frame 5 are at the
  // top of the first hop, giving 2, and touch the line at frame 10.
  const Case cases[] = {
      {1, {0, 0, 0}, {10, 0, 0}, {{5, {2.5f, 1.5f, 0}}, {10, {5, 2, 0}}}},
      {1, {0, 1, 0}, {10, 3, 0}, {{10, {5, 4, 0}}}},  // above the sloping line, not the ground
      {2, {0, 0, 0}, {0, 0, 8}, {{5, {0, 2, 2}}, {10, {0, 0, 4}}, {15, {0, 2, 6}}}},
  };
  for (const Case& c : cases) {
    ph::Engine e;
    ph::Node& n = e.CreateNode("jumper");
    n.SetPosition(c.from);
    ph::JumpTo(n, c.to, 2.0f, c.jumps, 1.0f).SetEase(ph::Ease::Linear);
    // Counts frames since the start of the case and carries over between checks, so the frame
    // numbers in the table are totals, not increments.
    int done = 0;
    for (auto& [frames, expected] : c.checks) {
      for (; done < frames; ++done) e.Step(0.05);
      ExpectVec(n.Position(), expected);
    }
    for (; done < 20; ++done) e.Step(0.05);
    EXPECT_EQ(n.Position(), c.to) << c.jumps;
  }
  // The eased travel and the local variant land exactly on their target too.
  ph::Node& parent = engine.CreateNode("parent");
  // With the parent raised by 5, a target wrongly taken as a world position would end at local y =
  // -5 instead of 0.
  parent.SetPosition({0, 5, 0});
  ph::Node& child = parent.CreateChild("child");
  ph::LocalJumpTo(child, {1, 0, 3}, 2.0f, 1, 0.4f);
  Step(0.1, 2);
  EXPECT_GT(child.LocalPosition().y, 1.5f);
  Step(0.1, 2);
  EXPECT_EQ(child.LocalPosition(), glm::vec3(1, 0, 3));
}

TEST_F(NodeTweensTest, RotatingTheShortestWayTurnsLessThanHalfARound) {
  ph::LocalRotateTo(node, {0, 270, 0}, 1).SetEase(ph::Ease::Linear);
  Step(0.1, 5);
  ExpectVec(node.Forward(), Yaw(-45));  // 270 is reached by turning back 90
  Step(0.1, 5);
  ExpectVec(node.Forward(), Yaw(-90));

  // World rotation under a turned parent ends on the world angles asked for.
  ph::Node& parent = engine.CreateNode("parent");
  parent.SetEulerAngles({0, 90, 0});
  ph::Node& child = parent.CreateChild("child");
  ph::RotateTo(child, {30, 0, 0}, 0.5f);
  Step(0.1, 5);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(child.Rotation(), ph::EulerToQuat({30, 0, 0}))), 1.0f, 1e-5f);
}

TEST_F(NodeTweensTest, RotatingBeyond360MakesEveryTurn) {
  // 1800 degrees about y in the negative sense: five full turns in five seconds.
  ph::LocalRotateTo(node, {0, -1800, 0}, 5, ph::RotateMode::Beyond360)
      .From(glm::vec3(0))
      .SetEase(ph::Ease::Linear);
  // Five frames of 0.05 s make a quarter turn at 360 degrees a second. The end pose equals the
  // start pose, so only these checks on the way prove that the turns were made.
  for (int quarter = 1; quarter <= 20; ++quarter) {
    Step(0.05, 5);
    ExpectVec(node.Forward(), Yaw(-90.0f * quarter), 1e-3f);
    if (quarter == 1) ExpectVec(node.Forward(), {-1, 0, 0}, 1e-3f);  // negative sense: left
  }
  EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);

  // Without a given start, it counts from the current angles.
  node.SetLocalEulerAngles({0, 90, 0});
  // From 90 to 450 is one full turn, so half-way is 270. Counting from 0 would give 225, and the
  // shortest way would not move at all.
  ph::LocalRotateTo(node, {0, 450, 0}, 1, ph::RotateMode::Beyond360).SetEase(ph::Ease::Linear);
  Step(0.1, 5);
  ExpectVec(node.Forward(), Yaw(270), 1e-3f);
}

TEST_F(NodeTweensTest, APathRunsAtEvenSpeedThroughItsPointsLookingAhead) {
  // Segments of 4, 3 and 5 units from the start; 1.2 s makes 10 units a second.
  const std::vector<glm::vec3> points{{0, 0, 4}, {3, 0, 4}, {3, 3, 8}};
  ph::PathOptions options;
  options.orientAlongPath = true;
  // Kept small so that the direction read is that of the current segment: the checks before the
  // end lie 2 units short of the next corner or the end.
  options.lookAhead = 0.01f;
  ph::Tween t = ph::PathTo(node, points, 1.2f, options).SetEase(ph::Ease::Linear);
  ph::Node& flat = engine.CreateNode("flat");
  // Changed after the first path was created, which must keep its full 3D mode: the climbing check
  // on node below depends on it.
  options.mode = ph::PathMode::TopDown2D;
  ph::PathTo(flat, points, 1.2f, options).SetEase(ph::Ease::Linear);

  struct Check {
    int frames;
    glm::vec3 position, forward;
  };
  // A frame covers 1 unit. Frame 10 is 3 units into the last segment of 5, so it has gone 0.6 of
  // the way: y = 0.6 * 3 = 1.8 and z = 4 + 0.6 * 4 = 6.4.
  const Check checks[] = {
      {2, {0, 0, 2}, {0, 0, 1}},
      {5, {1, 0, 4}, {1, 0, 0}},
      {10, {3, 1.8f, 6.4f}, {0, 0.6f, 0.8f}},  // climbing: full 3D looks up the slope
      {12, {3, 3, 8}, {0, 0.6f, 0.8f}},        // the end keeps the last direction
  };
  int done = 0;
  for (const Check& c : checks) {
    for (; done < c.frames; ++done) Step(0.1);
    ExpectVec(node.Position(), c.position, 1e-3f);
    ExpectVec(node.Forward(), c.forward, 1e-3f);
  }
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(node.Position(), glm::vec3(3, 3, 8));
  ExpectVec(flat.Forward(), {0, 0, 1}, 1e-3f);  // top-down turns about y only
}

TEST_F(NodeTweensTest, APathStartsWhereTheNodeStandsWhenItStarts) {
  node.SetPosition({0, 0, -2});
  ph::PathTo(node, {{0, 0, 2}}, 0.4f).SetEase(ph::Ease::Linear);
  node.SetPosition({0, 0, -4});  // moved before the first update: the walk starts here
  Step(0.1, 2);
  // Half-way from -4 to 2 is -1; a start taken when the tween was created would give 0.
  ExpectVec(node.Position(), {0, 0, -1});
  ExpectVec(node.Forward(), {0, 0, 1});  // no orientation asked for
}

TEST_F(NodeTweensTest, LookAtTurnsToFaceAPointWithAnOptionalAxis) {
  ph::LookAt(node, {10, 0, 0}, 1).SetEase(ph::Ease::Linear);
  Step(0.1, 5);
  ExpectVec(node.Forward(), Yaw(45));
  Step(0.1, 5);
  ExpectVec(node.Forward(), {1, 0, 0});

  ph::Node& free = engine.CreateNode("free");
  ph::Node& yawOnly = engine.CreateNode("yaw only");
  ph::LookAt(free, {10, 10, 0}, 0.2f);
  // Limited to y, the turn ignores the target's height and ends level, facing +x.
  ph::LookAt(yawOnly, {10, 10, 0}, 0.2f, ph::AxisConstraint::Y);
  Step(0.1, 2);
  ExpectVec(free.Forward(), glm::normalize(glm::vec3(1, 1, 0)));
  ExpectVec(yawOnly.Forward(), {1, 0, 0});
}

TEST_F(NodeTweensTest, ColoursAlphaAnchoredPositionsAndValuesThroughAccessors) {
  struct Image {
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 anchored{0, 0};
  } image;
  // The accessors refer to the local image, and the fade below is still running when the test
  // ends, so the engine must not be stepped once image is gone.
  auto getColor = [&] { return image.color; };
  auto setColor = [&](glm::vec4 c) { image.color = c; };
  ph::ColorTo(getColor, setColor, {1, 0, 0, 1}, 1).SetEase(ph::Ease::Linear);
  ph::AnchorPosTo([&] { return image.anchored; }, [&](glm::vec2 p) { image.anchored = p; },
                  {100, 50}, 1)
      .SetEase(ph::Ease::Linear);
  std::vector<float> values;
  ph::ValueTo(2, 4, 1, [&](float v) { values.push_back(v); }).SetEase(ph::Ease::Linear);
  Step(0.1, 5);
  EXPECT_NEAR(image.color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(image.anchored.x, 50, 1e-3f);
  EXPECT_NEAR(image.anchored.y, 25, 1e-3f);
  // One call per frame and none at creation: the first value is already 2 + 2 * 0.1 = 2.2.
  ASSERT_EQ(values.size(), 5u);
  EXPECT_NEAR(values[0], 2.2f, 1e-4f);
  EXPECT_NEAR(values[4], 3.0f, 1e-4f);
  Step(0.1, 5);
  EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(image.anchored, glm::vec2(100, 50));
  EXPECT_EQ(values.back(), 4.0f);

  // A fade moves only the alpha: a colour set meanwhile by someone else stays.
  ph::FadeTo(getColor, setColor, 0, 1).From(1.0f).SetEase(ph::Ease::Linear);
  Step(0.1, 5);
  // Writes a new colour in mid-fade but keeps the current alpha. After 8 of 10 frames the alpha
  // must be 1 - 0.8 = 0.2 with the blue untouched, so the setter has to be given the colour as it
  // is now, not as it was at the start.
  image.color = {0, 0, 1, image.color.a};
  Step(0.1, 3);
  EXPECT_NEAR(image.color.a, 0.2f, 1e-4f);
  EXPECT_EQ(glm::vec3(image.color), glm::vec3(0, 0, 1));
}

}  // namespace
