/*
 * Drives CustomerMoving through a real engine at 60 frames a second and checks its walks, its
 * follow mode, enabling and disabling, and the jump, move, rotate and scale tweens it gets from
 * TweenMovable. A typical test builds a walker, steps one frame, gives a command, then steps a
 * known number of frames. It judges the result by the returned tween handle, the node's pose and
 * the move state read from the animator. Frame counts are worked out from speed or duration, so
 * changing a default speed or duration means recomputing them.
 */
#include "park/customer_moving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "park/tween_movable.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/tween/tween_manager.h"
#include "visitor_probe.h"

namespace park {

namespace test {
// Returns -1 when there is no animator, so a missing one cannot pass for a visitor standing still,
// whose move state is 0.
float MoveStateOf(const ph::Node& root) {
  auto* animator = root.GetComponentInChildren<ph::Animator>(true);
  return animator ? animator->GetFloat(ph::Animator::kMoveState) : -1.0f;
}
// A missing animator reads the same as a disabled one here, unlike in MoveStateOf.
bool AnimatorEnabledOf(const ph::Node& root) {
  auto* animator = root.GetComponentInChildren<ph::Animator>(true);
  return animator && animator->Enabled();
}
bool CarryingOf(const ph::Node& root) {
  auto* animator = root.GetComponentInChildren<ph::Animator>(true);
  return animator && animator->GetBool(ph::Animator::kCarrying);
}
}  // namespace test

namespace {

constexpr double kFrame = 1.0 / 60;

// gtest builds a new fixture for each test, so the engine, its nodes and the walker count never
// carry over from one test to the next.
class CustomerMovingTest : public ::testing::Test {
 protected:
  // The returned manager is not used; the call is made here so that it comes before any walker is
  // created.
  CustomerMovingTest() { ph::TweenManager::Of(engine); }

  // A walker: the mover on the root, its animator on a model below, as in the template.
  CustomerMoving& MakeWalker(const glm::vec3& at = glm::vec3(0.0f)) {
    ph::Node& root = engine.CreateNode("Walker" + std::to_string(++walkers));
    root.SetPosition(at);
    // The model and its animator are in place before the mover is added to the root on the next
    // line.
    root.CreateChild("Model").AddComponent<ph::Animator>();
    return root.AddComponent<CustomerMoving>();
  }
  void Step(int frames = 1, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
  static float MoveState(const CustomerMoving& m) { return test::MoveStateOf(m.GetNode()); }

  ph::Engine engine;
  int walkers = 0;
};

TEST_F(CustomerMovingTest, GoToWhereItStandsCompletesAtOnceAndStandsStill) {
  CustomerMoving& m = MakeWalker({2, 0, 3});
  Step();
  ph::Tween walk = m.GoTo(glm::vec3(2, 0, 3));
  // Even a walk of no length switches the animator to walking first. The move state returns to 0
  // with the next step, not inside GoTo.
  EXPECT_FLOAT_EQ(MoveState(m), CustomerMoving::kPointMoveState);
  EXPECT_FLOAT_EQ(walk.Duration(), 0.0f);
  Step();
  EXPECT_FALSE(walk.IsActive());
  EXPECT_TRUE(walk.IsComplete());
  EXPECT_FLOAT_EQ(MoveState(m), 0.0f);
}

TEST_F(CustomerMovingTest, GoToPointWalksAtSpeedFacingTheGoalOnItsOwnHeight) {
  CustomerMoving& m = MakeWalker({0, 0, 0});
  Step();
  // 6 units at 3 per second, the goal a little above: it still looks level.
  const glm::vec3 goal(6, 0.5f, 0);
  ph::Tween walk = m.GoTo(goal);
  // Height counts towards the distance: the length is sqrt(36 + 0.25), about 6.02 units, so the
  // walk lasts about 2.007 s.
  EXPECT_FLOAT_EQ(walk.Duration(), glm::length(goal) / 3.0f);
  EXPECT_EQ(walk.GetEase(), ph::Ease::Linear);
  Step(30);  // half a second at an even 3 units per second
  // The walk starts at the origin, so scaling the goal to a length of 1.5 gives the point reached
  // after 0.5 s, height included.
  EXPECT_NEAR(glm::distance(m.GetNode().Position(), goal * (1.5f / glm::length(goal))), 0.0f,
              1e-3f);
  EXPECT_FLOAT_EQ(MoveState(m), CustomerMoving::kPointMoveState);
  const glm::vec3 forward = m.GetNode().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
  // With the 30 frames before, this makes 130 frames or about 2.17 s, just past the end of the
  // walk.
  Step(100);
  EXPECT_NEAR(glm::distance(m.GetNode().Position(), goal), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(MoveState(m), 0.0f);
}

TEST_F(CustomerMovingTest, PathLengthCountsTheLegFromWhereItStands) {
  struct Case {
    std::vector<glm::vec3> path;
    float length;
  };
  const std::vector<Case> cases = {
      {{{0, 0, 6}}, 6.0f},             // one point: straight from here
      {{{0, 0, 3}, {4, 0, 3}}, 7.0f},  // here to the first point, then on
      {{{0, 0, 0}, {0, 0, 0}}, 0.0f},  // nowhere to go
  };
  for (const Case& c : cases) {
    CustomerMoving& m = MakeWalker({0, 0, 0});
    // The speed is set before GoTo, whose duration is path length over speed: 7 units at 2 per
    // second give 3.5 s.
    m.SetSpeed(2.0f);
    Step();
    ph::Tween walk = m.GoTo(c.path);
    EXPECT_FLOAT_EQ(walk.Duration(), c.length / 2.0f) << "length " << c.length;
    EXPECT_FLOAT_EQ(MoveState(m), CustomerMoving::kPathMoveState);
    // For 7 units this is 210 frames plus 2 spare, which cover truncation and rounding; the
    // zero-length path gets just the 2.
    Step(static_cast<int>(c.length / 2.0f * 60) + 2);
    EXPECT_FALSE(walk.IsActive());
    EXPECT_NEAR(glm::distance(m.GetNode().Position(), c.path.back()), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(MoveState(m), 0.0f);
  }
}

TEST_F(CustomerMovingTest, EmptyPathCompletesWhereItStands) {
  CustomerMoving& m = MakeWalker({1, 0, 2});
  Step();
  // The explicit vector type selects the path overload rather than the single-point one.
  ph::Tween walk = m.GoTo(std::vector<glm::vec3>{});
  Step();
  EXPECT_TRUE(walk.IsComplete());
  EXPECT_EQ(m.GetNode().Position(), glm::vec3(1, 0, 2));
  EXPECT_FLOAT_EQ(MoveState(m), 0.0f);
}

TEST_F(CustomerMovingTest, PathWalkFacesAlongThePath) {
  CustomerMoving& m = MakeWalker({0, 0, 0});
  Step();
  // At 3 units a second, frame 30 is 1.5 units into the 3-unit first leg, and frame 120 is 6 units
  // along, halfway down the second. Both checks thus fall well away from the corner.
  m.GoTo(std::vector<glm::vec3>{{0, 0, 3}, {-6, 0, 3}});
  Step(30);  // on the first leg, heading +z
  EXPECT_NEAR(m.GetNode().Forward().z, 1.0f, 1e-2f);
  Step(90);  // on the second leg, heading -x
  EXPECT_NEAR(m.GetNode().Forward().x, -1.0f, 1e-2f);
}

TEST_F(CustomerMovingTest, FollowTargetStopsTheWalkAndEasesAfterTheTarget) {
  CustomerMoving& m = MakeWalker({0, 0, 0});
  ph::Node& target = engine.CreateNode("Point");
  target.SetPosition({6, 0, 0});
  target.SetEulerAngles({0, 90, 0});
  Step();
  ph::Tween walk = m.GoTo(glm::vec3(0, 0, 9));
  Step(3);
  m.FollowTarget(ph::Ref<ph::Node>(target));
  EXPECT_EQ(m.CurrentState(), CustomerMoving::State::Follow);
  // Inactive but not complete is how a killed tween differs from one that ran to its end.
  EXPECT_FALSE(walk.IsActive());
  EXPECT_FALSE(walk.IsComplete());
  // A killed walk runs no completion: the crowd, not the walk, says when it stands.
  EXPECT_FLOAT_EQ(MoveState(m), CustomerMoving::kPointMoveState);

  const glm::vec3 before = m.GetNode().Position();
  Step();
  // At a rate of 6 per second, one frame closes 6/60, a tenth of the remaining gap.
  const float t = 6.0f * static_cast<float>(kFrame);
  const glm::vec3 expected = before + (target.Position() - before) * t;
  EXPECT_NEAR(glm::distance(m.GetNode().Position(), expected), 0.0f, 1e-4f);
  // Each frame leaves nine tenths of the gap, so after 180 frames practically nothing of it
  // remains.
  Step(180);
  EXPECT_NEAR(glm::distance(m.GetNode().Position(), target.Position()), 0.0f, 1e-3f);
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(m.GetNode().Rotation(), target.Rotation())), 1.0f, 1e-4f);

  // A walk ends the follow.
  m.GoTo(glm::vec3(0, 0, 0));
  EXPECT_EQ(m.CurrentState(), CustomerMoving::State::Default);
  EXPECT_EQ(m.Target(), nullptr);
}

TEST_F(CustomerMovingTest, FollowingAGoneTargetStaysPut) {
  CustomerMoving& m = MakeWalker({1, 0, 1});
  ph::Node& target = engine.CreateNode("Doomed");
  target.SetPosition({5, 0, 5});
  Step();
  m.FollowTarget(ph::Ref<ph::Node>(target));
  engine.Destroy(target);
  Step();  // the target goes at the end of this frame
  // The reference position is read only after the frame in which the target goes, since the walker
  // may still move during it.
  const glm::vec3 left = m.GetNode().Position();
  Step(10);
  EXPECT_EQ(m.GetNode().Position(), left);
  EXPECT_EQ(m.Target(), nullptr);
}

TEST_F(CustomerMovingTest, DisableStopsTheWalkAndTheAnimatorEnableOnlyTheAnimator) {
  CustomerMoving& m = MakeWalker();
  Step();
  ph::Tween walk = m.GoTo(glm::vec3(0, 0, 5));
  Step(2);
  m.Disable();
  EXPECT_FALSE(walk.IsActive());
  EXPECT_FALSE(test::AnimatorEnabledOf(m.GetNode()));
  const glm::vec3 stopped = m.GetNode().Position();
  // Enabling does not resume the stopped walk; moving on takes a new command.
  m.Enable();
  Step(5);
  EXPECT_TRUE(test::AnimatorEnabledOf(m.GetNode()));
  EXPECT_EQ(m.GetNode().Position(), stopped);
}

// Every channel: its operation kills the previous tween even while paused, which
// KillIfActiveOrPlaying alone would leave alive to fight the new one on resume.
TEST_F(CustomerMovingTest, EachChannelKillsItsPausedTween) {
  using Op = ph::Tween (TweenMovable::*)(const glm::vec3&);
  struct Case {
    const char* name;
    Op op;
  };
  const std::vector<Case> cases = {
      {"MoveTo", &TweenMovable::MoveTo},     {"LocalMoveTo", &TweenMovable::LocalMoveTo},
      {"JumpTo", &TweenMovable::JumpTo},     {"LocalJumpTo", &TweenMovable::LocalJumpTo},
      {"RotateTo", &TweenMovable::RotateTo}, {"LocaleRotateTo", &TweenMovable::LocaleRotateTo},
      {"ScaleTo", &TweenMovable::ScaleTo},
  };
  for (const Case& c : cases) {
    // A fresh walker for each case keeps a tween of one channel from affecting the next.
    CustomerMoving& m = MakeWalker();
    Step();
    ph::Tween first = (m.*c.op)(glm::vec3(4, 0, 4));
    EXPECT_FLOAT_EQ(first.Duration(), m.DefaultAnimDuration()) << c.name;
    Step(2);
    first.Pause();
    // Guards the premise: if this call killed the paused tween, the checks on it below would prove
    // nothing about the channel itself.
    ASSERT_FALSE(ph::TweenExtensions::KillIfActiveOrPlaying(first)) << c.name;
    ph::Tween second = (m.*c.op)(glm::vec3(1, 0, 2));
    EXPECT_FALSE(first.IsActive()) << c.name;
    EXPECT_FALSE(first.IsComplete()) << c.name;
    EXPECT_TRUE(second.IsPlaying()) << c.name;
  }
}

TEST_F(CustomerMovingTest, SecondJumpStartsWhereTheFirstWasStopped) {
  CustomerMoving& m = MakeWalker();
  Step();
  bool firstCompleted = false;
  ph::Tween first = m.JumpTo(glm::vec3(10, 0, 0));
  first.OnComplete([&] { firstCompleted = true; });
  Step(6);  // 0.1 s into 0.4 s: in the air, part of the way
  const glm::vec3 stoppedAt = m.GetNode().Position();
  ASSERT_GT(stoppedAt.y, 0.5f);
  // Keeps the stopping point more than 1 unit from the first landing point at x = 10, so the
  // 1-unit bound below can tell the two starts apart.
  ASSERT_LT(stoppedAt.x, 9.0f);

  ph::Tween second = m.JumpTo(glm::vec3(0, 0, -10));
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(firstCompleted);
  Step();
  // One frame on from where the first jump stood, not from its landing point.
  EXPECT_LT(glm::distance(m.GetNode().Position(), stoppedAt), 1.0f);
  // Another 0.5 s outlasts the second jump and also the time at which the first would have landed,
  // so a late completion of the first would show.
  Step(30);
  EXPECT_FALSE(second.IsActive());
  EXPECT_NEAR(glm::distance(m.GetNode().Position(), glm::vec3(0, 0, -10)), 0.0f, 1e-4f);
  EXPECT_FALSE(firstCompleted);
}

TEST_F(CustomerMovingTest, JumpRisesByItsPowerAndRotationsTakeTheShortWay) {
  CustomerMoving& m = MakeWalker();
  Step();
  // Jumping to where it already stands leaves only the arc, so the highest y seen is the jump's
  // own rise.
  m.JumpTo(glm::vec3(0, 0, 0));
  float top = 0;
  for (int i = 0; i < 30; ++i) {
    Step();
    top = std::max(top, m.GetNode().Position().y);
  }
  EXPECT_NEAR(top, TweenMovable::kJumpPower, 0.05f);

  m.GetNode().SetEulerAngles({0, 10, 0});
  m.RotateTo(glm::vec3(0, 350, 0));
  Step(12);  // 0.2 s: half way the short way is 0 degrees, never 180
  const float yaw = ph::QuatToEuler(m.GetNode().Rotation()).y;
  // A yaw close to 0 may read as slightly above 0 or slightly below 360, so both ends of the range
  // are accepted.
  EXPECT_TRUE(yaw < 12.0f || yaw > 348.0f) << yaw;
}

}  // namespace
}  // namespace park
