/*
 * Checks points, directions and rotations along a VertexPath, a chain of straight segments sampled
 * by a time that is a fraction of its total length. The paths have simple side lengths, so
 * expected values can be worked out by hand. Times outside 0 to 1 are mapped by an
 * EndOfPathInstruction before sampling. The later tests cover vertical, repeated, empty and
 * non-finite input, where the results must remain usable numbers.
 */
#include "platform/path/vertex_path.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace ph {
namespace {

constexpr float kEps = 1e-4f;
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

std::string Str(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
  // A NaN in the actual vector makes this comparison false, so it counts as a failure and never as
  // near.
  if (glm::length(actual - expected) < kEps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between the two
  // rotations, so a magnitude of 1 means no angle, whichever the sign.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1.0f) < kEps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "rotation (w " << actual.w << ", x " << actual.x << ", y " << actual.y << ", z "
         << actual.z << ") is not (w " << expected.w << ", x " << expected.x << ", y " << expected.y
         << ", z " << expected.z << ")";
}

// Yaw 0 faces +z and positive angles turn towards +x, so 90 degrees faces (1, 0, 0).
glm::quat AboutY(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kUp);
}

// A 10 x 10 loop on the ground, run counter-clockwise seen from above: +x, +z, -x, -z.
VertexPath SquareLoop() {
  return VertexPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
}

TEST(VertexPath, SquareLoopLengthCountsTheClosingSide) {
  EXPECT_FLOAT_EQ(SquareLoop().Length(), 40.0f);
  // The same four points without the loop flag lack the side from (0, 0, 10) back to the start: 30
  // instead of 40.
  EXPECT_FLOAT_EQ(VertexPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}).Length(), 30.0f);
  // A loop whose last point already repeats the first gets no extra zero-length side.
  VertexPath repeated({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}}, true);
  EXPECT_FLOAT_EQ(repeated.Length(), 40.0f);
  // The repeated point is still listed; it just adds no length.
  EXPECT_EQ(repeated.Points().size(), 5u);
}

TEST(VertexPath, PointsAtFractionsOfTheSquareLoop) {
  const VertexPath path = SquareLoop();
  struct Case {
    float t;
    glm::vec3 point;
  };
  // With a length of 40, t 0.3 is 12 units along: 10 on the first side and 2 into the second,
  // which gives (10, 0, 2). At 0.999 the point is 39.96 along, 0.04 short of the start.
  const Case cases[] = {
      {0.0f, {0, 0, 0}},   {0.125f, {5, 0, 0}}, {0.25f, {10, 0, 0}},
      {0.3f, {10, 0, 2}},  {0.5f, {10, 0, 10}}, {0.625f, {5, 0, 10}},
      {0.75f, {0, 0, 10}}, {0.875f, {0, 0, 5}}, {0.999f, {0, 0, 0.04f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(path.GetPointAtTime(c.t), c.point)) << "t " << c.t;
}

TEST(VertexPath, TimeIsTheFractionOfLengthNotOfPoints) {
  // Sides of 1 and 9: half the length lies 4 into the long side, not at the middle corner.
  VertexPath path({{0, 0, 0}, {1, 0, 0}, {1, 0, 9}});
  EXPECT_TRUE(Near(path.GetPointAtTime(0.5f, EndOfPathInstruction::Stop), {1, 0, 4}));
  // 0.05 of the length 10 is 0.5, halfway along the short side.
  EXPECT_TRUE(Near(path.GetPointAtTime(0.05f, EndOfPathInstruction::Stop), {0.5f, 0, 0}));
}

TEST(VertexPath, TimesOutsideZeroToOneFollowTheEndInstruction) {
  const VertexPath loop = SquareLoop();
  const VertexPath open({{0, 0, 0}, {10, 0, 0}});
  struct Case {
    const VertexPath* path;
    EndOfPathInstruction end;
    float t;
    float sameAs;
  };
  using E = EndOfPathInstruction;
  // Loop keeps the fractional part, so -0.25 becomes 0.75 and exactly 1 wraps to 0, even on an
  // open path. Reverse runs back and forth: 1.25 is 0.25 into the way back, hence 0.75, and 2.25
  // is heading forward again at 0.25. Stop clamps to the nearer end.
  const Case cases[] = {
      {&loop, E::Loop, 1.25f, 0.25f},     {&loop, E::Loop, -0.25f, 0.75f},
      {&loop, E::Loop, 3.125f, 0.125f},   {&loop, E::Loop, 1.0f, 0.0f},
      {&open, E::Loop, 1.0f, 0.0f},       {&open, E::Loop, -0.3f, 0.7f},
      {&open, E::Reverse, 1.25f, 0.75f},  {&open, E::Reverse, 2.25f, 0.25f},
      {&open, E::Reverse, -0.25f, 0.25f}, {&open, E::Reverse, 1.0f, 1.0f},
      {&open, E::Stop, 1.25f, 1.0f},      {&open, E::Stop, -3.0f, 0.0f},
      {&loop, E::Stop, 7.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(c.path->GetPointAtTime(c.t, c.end), c.path->GetPointAtTime(c.sameAs, c.end)))
        << "t " << c.t << " instruction " << static_cast<int>(c.end);
  }
  // The table only compares the method with itself, so these checks tie the mapped times to real
  // coordinates.
  EXPECT_TRUE(Near(open.GetPointAtTime(1.25f, E::Stop), {10, 0, 0}));
  EXPECT_TRUE(Near(open.GetPointAtTime(1.25f, E::Reverse), {7.5f, 0, 0}));
  // A trolley with start offset 0.5 at lap progress 0.75 rides at 1.25 on its loop.
  EXPECT_TRUE(Near(loop.GetPointAtTime(0.5f + 0.75f), {10, 0, 0}));
}

TEST(VertexPath, DirectionAndRotationAlongEachSideOfTheLoop) {
  const VertexPath path = SquareLoop();
  struct Case {
    float t;
    glm::vec3 direction;
    float yawDegrees;
  };
  // A corner belongs to the side that starts there: t 0.25 already faces +z, not +x. The last two
  // times wrap, 1.05 to 0.05 on the first side and -0.1 to 0.9 on the last.
  const Case cases[] = {
      {0.0f, {1, 0, 0}, 90.0f},  {0.125f, {1, 0, 0}, 90.0f},  {0.25f, {0, 0, 1}, 0.0f},
      {0.4f, {0, 0, 1}, 0.0f},   {0.6f, {-1, 0, 0}, -90.0f},  {0.8f, {0, 0, -1}, 180.0f},
      {1.05f, {1, 0, 0}, 90.0f}, {-0.1f, {0, 0, -1}, 180.0f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(path.GetDirectionAtTime(c.t), c.direction)) << "t " << c.t;
    glm::quat rotation = path.GetRotationAtTime(c.t);
    EXPECT_TRUE(SameRotation(rotation, AboutY(c.yawDegrees))) << "t " << c.t;
    EXPECT_TRUE(Near(rotation * kForward, c.direction)) << "t " << c.t;
    EXPECT_TRUE(Near(rotation * kUp, kUp)) << "t " << c.t;
  }
}

TEST(VertexPath, RotationOnSlopesKeepsUpNearTheSky) {
  VertexPath ramp({{0, 0, 0}, {0, 3, 4}, {0, 3, 8}, {0, 0, 12}});
  struct Case {
    float t;
    glm::vec3 forward;
  };
  // Segment lengths 5, 4, 5: the climb, the flat and the drop.
  const Case cases[] = {{0.1f, {0, 0.6f, 0.8f}}, {0.5f, {0, 0, 1}}, {0.9f, {0, -0.6f, 0.8f}}};
  // Of the total length 14, the three times lie 1.4, 7 and 12.6 along, so they fall in the climb
  // (0 to 5), the flat (5 to 9) and the drop (9 to 14).
  for (const Case& c : cases) {
    glm::quat rotation = ramp.GetRotationAtTime(c.t, EndOfPathInstruction::Stop);
    EXPECT_TRUE(Near(rotation * kForward, c.forward)) << "t " << c.t;
    glm::vec3 up = rotation * kUp;
    EXPECT_NEAR(glm::dot(up, c.forward), 0.0f, kEps) << "t " << c.t;
    // The up vector perpendicular to (0, 0.6, 0.8) is (0, 0.8, -0.6), so 0.8 is the expected
    // height on both slopes; on the flat it is 1.
    EXPECT_GT(up.y, 0.79f) << "t " << c.t;  // tilted only by the slope, never rolled
    EXPECT_NEAR(up.x, 0.0f, kEps) << "t " << c.t;
  }
}

TEST(VertexPath, StraightUpOrDownStillGivesARotation) {
  // Here the direction is parallel to the world's up axis, so their cross product is zero and
  // cannot supply a sideways axis. The rotation still has to be a unit quaternion that faces along
  // the path, both going up and coming down.
  VertexPath lift({{0, 0, 0}, {0, 5, 0}, {0, 0, 0}});
  for (float t : {0.25f, 0.75f}) {
    glm::quat rotation = lift.GetRotationAtTime(t, EndOfPathInstruction::Stop);
    ASSERT_FALSE(std::isnan(rotation.w)) << "t " << t;
    EXPECT_TRUE(Near(rotation * kForward, lift.GetDirectionAtTime(t, EndOfPathInstruction::Stop)));
    EXPECT_NEAR(glm::length(rotation), 1.0f, kEps);
  }
}

TEST(VertexPath, DegenerateInputStaysPutWithoutNaN) {
  struct Case {
    const char* name;
    VertexPath path;
    glm::vec3 point;
  };
  const Case cases[] = {
      {"empty", VertexPath({}), {0, 0, 0}},
      {"empty loop", VertexPath({}, true), {0, 0, 0}},
      {"one point", VertexPath({{1, 2, 3}}), {1, 2, 3}},
      {"one point loop", VertexPath({{1, 2, 3}}, true), {1, 2, 3}},
      {"one point repeated", VertexPath({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true), {1, 2, 3}},
  };
  // These paths have no length, so there is nothing to divide by and no segment to take a
  // direction from. The expected fallback is the first point, or the origin if there is none,
  // facing +z with the identity rotation, whatever the time or end instruction.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.path.Length(), 0.0f) << c.name;
    for (float t : {0.0f, 0.5f, 1.0f, -2.5f, NAN}) {
      for (auto end : {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse,
                       EndOfPathInstruction::Stop}) {
        EXPECT_TRUE(Near(c.path.GetPointAtTime(t, end), c.point)) << c.name << " t " << t;
        EXPECT_TRUE(Near(c.path.GetDirectionAtTime(t, end), kForward)) << c.name << " t " << t;
        EXPECT_TRUE(SameRotation(c.path.GetRotationAtTime(t, end), glm::quat(1, 0, 0, 0)))
            << c.name << " t " << t;
      }
    }
  }
}

TEST(VertexPath, RepeatedPointsInsideAPathLeaveNoDirectionlessSegment) {
  // Two real sides of 4 remain, with a zero-length step at the start and another at the corner.
  // Times 0 and 0.5 land exactly on those repeats, where normalising a zero vector would not give
  // a unit direction.
  VertexPath path({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  EXPECT_FLOAT_EQ(path.Length(), 8.0f);
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    glm::vec3 d = path.GetDirectionAtTime(t, EndOfPathInstruction::Stop);
    EXPECT_NEAR(glm::length(d), 1.0f, kEps) << "t " << t;
  }
  // The very end has no following segment, so it takes the direction of the last real side.
  EXPECT_TRUE(Near(path.GetDirectionAtTime(1.0f, EndOfPathInstruction::Stop), {0, 0, 1}));
}

TEST(VertexPath, NonFiniteTimeIsTheStart) {
  const VertexPath path = SquareLoop();
  EXPECT_TRUE(Near(path.GetPointAtTime(NAN), {0, 0, 0}));
  // Infinity is not clamped like a large finite time: Stop sends 7.0 to the end of the path, but
  // infinity to its start.
  EXPECT_TRUE(Near(path.GetPointAtTime(INFINITY, EndOfPathInstruction::Stop), {0, 0, 0}));
}

}  // namespace
}  // namespace ph
