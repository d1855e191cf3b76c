#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/joint.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace ph;
using phtest::StepFrames;

namespace {

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheGround) {
  Engine engine;
  auto& ball = engine.CreateNode("Ball");
  ball.SetPosition({0, 10, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  auto& rb = ball.AddComponent<Rigidbody>();
  StepFrames(engine, 30);  // 0.5 s: 25 fixed steps
  const float t = 25 * 0.02f;
  EXPECT_NEAR(ball.Position().y, 10 - 0.5f * 9.81f * t * t, 0.1f);
  EXPECT_LT(rb.Velocity().y, -4.5f);
  StepFrames(engine, 180);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);

  // Without gravity it keeps its velocity; drag slows it by e^-d a second.
  rb.SetUseGravity(false);
  ball.SetPosition({0, 5, 0});
  rb.SetVelocity({2, 0, 0});
  StepFrames(engine, 60);
  EXPECT_NEAR(ball.Position().x, 2, 0.05f);
  rb.SetDrag(1);
  rb.SetVelocity({2, 0, 0});
  StepFrames(engine, 60);
  EXPECT_NEAR(rb.Velocity().x, 2 * std::exp(-1.0f), 0.05f);
}

TEST(Rigidbody, ContinuousForceAndFrozenRotation) {
  Engine engine;
  engine.System<PhysicsWorld>().SetGroundEnabled(false);
  auto& box = engine.CreateNode("Box");
  box.AddComponent<BoxCollider>();
  auto& rb = box.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetMass(2);
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  // A force lasts one step: pushed every step for 1 s, 4 N on 2 kg gives 2 m/s.
  struct Pusher : Component {
    Rigidbody* rb = nullptr;
    void FixedUpdate() override { rb->AddForce({4, 0, 0}); }
  };
  auto& pusher = box.AddComponent<Pusher>();
  pusher.rb = &rb;
  rb.AddTorque({0, 50, 0}, ForceMode::Impulse);
  StepFrames(engine, 60);
  EXPECT_NEAR(rb.Velocity().x, 2, 0.05f);
  EXPECT_NEAR(box.Position().x, 1, 0.1f);
  EXPECT_NEAR(glm::dot(box.Rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-4f);
  pusher.SetEnabled(false);
  StepFrames(engine, 30);
  EXPECT_NEAR(rb.Velocity().x, 2, 0.05f);
}

TEST(Rigidbody, KinematicFollowsItsNodeAndPushesDynamicBodies) {
  Engine engine;
  auto& pusher = engine.CreateNode("Pusher");
  pusher.SetPosition({-3, 0.5f, 0});
  pusher.AddComponent<BoxCollider>();
  auto& kin = pusher.AddComponent<Rigidbody>();
  kin.SetKinematic(true);
  auto& crate = engine.CreateNode("Crate");
  crate.SetPosition({0, 0.5f, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  StepFrames(engine, 10);
  EXPECT_NEAR(crate.Position().x, 0, 1e-3f);

  for (int i = 1; i <= 120; ++i) {
    pusher.SetPosition({-3 + 4.0f * i / 120, 0.5f, 0});
    engine.Step(phtest::kFrame);
    EXPECT_EQ(pusher.Position().x, -3 + 4.0f * i / 120) << "physics never moves a kinematic node";
  }
  EXPECT_NEAR(kin.Position().x, 1, 1e-4f);
  EXPECT_GT(crate.Position().x, 1.8f) << "pushed ahead of the kinematic box";

  // Switching it dynamic hands it to gravity; back to kinematic, it follows again.
  pusher.SetPosition({5, 3, 0});
  kin.SetKinematic(false);
  StepFrames(engine, 150);
  EXPECT_NEAR(pusher.Position().y, 0.5f, 0.05f);
  kin.SetKinematic(true);
  pusher.SetPosition({5, 3, 0});
  StepFrames(engine, 30);
  EXPECT_EQ(pusher.Position(), glm::vec3(5, 3, 0));
}

// A player-sized controller against a wall along the x axis at z = 2.
struct Walls : ::testing::Test {
  Engine engine;
  Node* player = nullptr;
  CharacterController* cc = nullptr;
  void SetUp() override {
    auto& wall = engine.CreateNode("Wall");
    wall.SetPosition({0, 1, 2.5f});
    wall.AddComponent<BoxCollider>().SetSize({20, 2, 1});
    player = &engine.CreateNode("Player");
    cc = &player->AddComponent<CharacterController>();
    cc->SetRadius(0.5f);
    StepFrames(engine, 1);
  }
};

TEST_F(Walls, DiagonalMoveIntoAWallSlidesAlongIt) {
  for (int i = 0; i < 120; ++i) {
    const float dt = 1.0f / 60;
    cc->Move(glm::vec3(1, -2, 1) * 5.0f * dt);
    engine.Step(dt);
    ASSERT_LE(player->Position().z, 1.5f + 1e-3f) << "frame " << i;
  }
  EXPECT_NEAR(player->Position().z, 1.5f, 0.05f) << "against the wall";
  EXPECT_NEAR(player->Position().x, 10, 0.1f) << "kept the along-wall part";
  EXPECT_FLOAT_EQ(player->Position().y, 0) << "on the ground";
  EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(Walls, NeverPassesThroughEvenInOneBigStep) {
  const uint32_t flags = cc->Move({0, 0, 50});
  EXPECT_TRUE(flags & CollisionFlags::Sides);
  EXPECT_NEAR(player->Position().z, 1.5f, 0.05f);
  // Switched off, it goes through everything, as the player does while the camera is away.
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move({0, 0, 5}), CollisionFlags::None);
  cc->SetEnabled(true);
  player->SetPosition({0, 0, 2.3f});  // placed inside the wall by game code
  cc->Move({0.1f, 0, 0});
  EXPECT_LE(player->Position().z, 1.5f + 0.05f) << "pushed out of the wall";
}

TEST_F(Walls, IntoACornerStops) {
  auto& side = engine.CreateNode("Side");
  side.SetPosition({2.5f, 1, 0});
  side.AddComponent<BoxCollider>().SetSize({1, 2, 20});
  StepFrames(engine, 1);
  for (int i = 0; i < 60; ++i) cc->Move({0.1f, 0, 0.1f});
  EXPECT_NEAR(player->Position().x, 1.5f, 0.05f);
  EXPECT_NEAR(player->Position().z, 1.5f, 0.05f);
}

TEST(Joints, ChainOfSpringJointsLeansUnderForceAndSpringsBack) {
  Engine engine;
  auto& base = engine.CreateNode("Base");
  base.SetPosition({0, 1, 0});
  base.AddComponent<Rigidbody>().SetKinematic(true);
  std::vector<Rigidbody*> stack;
  Rigidbody* below = base.GetComponent<Rigidbody>();
  for (int i = 0; i < 5; ++i) {
    auto& n = engine.CreateNode("Stack" + std::to_string(i), &base);
    n.SetLocalPosition({0, 0.5f * (i + 1), 0});
    n.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    auto& rb = n.AddComponent<Rigidbody>();
    // The springs alone hold the stack up, as a carried pile that only leans.
    rb.SetUseGravity(false);
    rb.SetDrag(4);
    rb.SetAngularDrag(4);
    auto& joint = n.AddComponent<SpringJoint>();
    joint.SetConnectedBody(below);
    joint.SetAnchor({0, -0.25f, 0});
    joint.SetStiffness(100);
    stack.push_back(&rb);
    below = &rb;
  }
  StepFrames(engine, 60);
  Node& top = stack.back()->GetNode();
  EXPECT_NEAR(top.Position().x, 0, 0.05f) << "stands upright";

  // The player walks: the base moves and every body is pushed back.
  for (int i = 0; i < 60; ++i) {
    base.SetPosition(base.Position() + glm::vec3(2.0f / 60, 0, 0));
    for (Rigidbody* rb : stack) rb->AddForce({-5, 0, 0});
    engine.Step(phtest::kFrame);
  }
  const float lean = base.Position().x - top.Position().x;
  EXPECT_GT(lean, 0.3f) << "leans back";
  // Connected: each body's anchor stays on the one below.
  for (size_t i = 1; i < stack.size(); ++i) {
    const glm::vec3 a = stack[i]->GetNode().TransformPoint({0, -0.25f, 0});
    const glm::vec3 b = stack[i - 1]->GetNode().TransformPoint({0, 0.25f, 0});
    EXPECT_LT(glm::distance(a, b), 0.05f) << "joint " << i;
  }
  StepFrames(engine, 300);
  EXPECT_NEAR(top.Position().x, base.Position().x, 0.1f) << "sprung back";
}

// A pole on a sprung hinge, carried by a node that game code moves each frame (60 a second)
// while physics steps 50 times a second: five steps fall in six frames, one after two frames'
// move. Dragged through its hinge, the pole takes that uneven motion as a jolt at every sixth
// frame; moving with its parent, it sways only as the parent's speed changes.
TEST(Joints, BodyMovingWithItsParentSwaysEvenlyAgainstIt) {
  struct Sway {
    float largestJerk = 0;  // of the pole's top in the carrier's space, frame to frame
    float leanAtSpeed = 0;  // the top's offset along the walk, at an even speed
    float swingOnStop = 0;  // the furthest the top goes forward once the carrier stops
  };
  const auto carry = [](bool movesWithParent) {
    Engine engine;
    auto& carrier = engine.CreateNode("Carrier");
    auto& foot = engine.CreateNode("Foot", &carrier);
    foot.SetLocalPosition({0, 1, 0});
    auto& footBody = foot.AddComponent<Rigidbody>();
    footBody.SetKinematic(true);
    footBody.SetMovesWithParent(movesWithParent);
    auto& pole = engine.CreateNode("Pole", &carrier);
    pole.SetLocalPosition({0, 1, 0});
    auto& box = pole.AddComponent<BoxCollider>();
    box.SetSize({0.3f, 3, 0.3f});
    box.SetCenter({0, 1.5f, 0});
    auto& rb = pole.AddComponent<Rigidbody>();
    rb.SetMass(2);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(3);
    rb.SetMovesWithParent(movesWithParent);
    auto& hinge = pole.AddComponent<SpringJoint>();
    hinge.SetConnectedBody(&footBody);
    hinge.SetStiffness(60);
    hinge.SetDamping(8);
    hinge.SetLimit(12);
    StepFrames(engine, 30);
    const auto top = [&] { return carrier.InverseTransformPoint(pole.TransformPoint({0, 3, 0})); };
    Sway out;
    std::vector<glm::vec3> tops;
    for (int i = 0; i < 240; ++i) {
      carrier.SetPosition(carrier.Position() + glm::vec3(5.0f / 60, 0, 0));
      engine.Step(phtest::kFrame);
      if (i >= 120) tops.push_back(top());
    }
    for (size_t i = 2; i < tops.size(); ++i)
      out.largestJerk =
          std::max(out.largestJerk, glm::length(tops[i] - 2.0f * tops[i - 1] + tops[i - 2]));
    out.leanAtSpeed = tops.back().x;
    for (int i = 0; i < 60; ++i) {
      engine.Step(phtest::kFrame);
      out.swingOnStop = std::max(out.swingOnStop, top().x);
    }
    return out;
  };
  const Sway dragged = carry(false);
  EXPECT_GT(dragged.largestJerk, 0.05f) << "the scene shows the jolt";
  const Sway carried = carry(true);
  EXPECT_LT(carried.largestJerk, 0.01f);
  EXPECT_NEAR(carried.leanAtSpeed, 0.0f, 0.02f) << "upright again at an even speed";
  EXPECT_GT(carried.swingOnStop, 0.2f) << "thrown forward when he stops";
}

// In its parent's space a free body keeps its course while the parent turns on the spot.
TEST(Rigidbody, MovingWithItsParentItsSpeedTurnsWithTheParent) {
  Engine engine;
  auto& carrier = engine.CreateNode("Carrier");
  auto& ball = engine.CreateNode("Ball", &carrier);
  ball.SetLocalPosition({0, 2, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.1f);
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetMovesWithParent(true);
  StepFrames(engine, 1);
  rb.SetVelocity({1, 0, 0});
  for (int i = 0; i < 60; ++i) {
    carrier.SetRotation(carrier.Rotation() *
                        glm::angleAxis(glm::radians(90.0f / 60), glm::vec3(0, 1, 0)));
    engine.Step(phtest::kFrame);
  }
  const glm::vec3 local = ball.LocalPosition();
  EXPECT_NEAR(local.x, 1.0f, 0.05f);
  EXPECT_NEAR(local.z, 0.0f, 0.05f);
}

TEST(Joints, LimbsHangFromAKinematicBodyAndFollowIt) {
  Engine engine;
  auto& body = engine.CreateNode("Visitor");
  body.SetPosition({0, 3, 0});
  body.AddComponent<CapsuleCollider>().SetHeight(1);
  auto& torso = body.AddComponent<Rigidbody>();
  torso.SetKinematic(true);
  auto& arm = engine.CreateNode("Arm", &body);
  arm.SetLocalPosition({0.6f, 0, 0});
  arm.AddComponent<CapsuleCollider>().SetRadius(0.1f);
  arm.GetComponent<CapsuleCollider>()->SetHeight(0.6f);
  auto& armBody = arm.AddComponent<Rigidbody>();
  armBody.SetKinematic(true);
  auto& shoulder = arm.AddComponent<ConeTwistJoint>();
  shoulder.SetConnectedBody(&torso);
  shoulder.SetAnchor({0, 0.3f, 0});
  StepFrames(engine, 5);
  EXPECT_TRUE(shoulder.IsActive());

  armBody.SetKinematic(false);  // the limb goes limp
  StepFrames(engine, 30);
  EXPECT_LT(glm::distance(arm.TransformPoint({0, 0.3f, 0}), body.TransformPoint({0.6f, 0.3f, 0})),
            0.01f);
  for (int i = 0; i < 120; ++i) {
    body.SetPosition(body.Position() + glm::vec3(0, 0, 3.0f / 60));
    engine.Step(phtest::kFrame);
  }
  const glm::vec3 shoulderOnArm = arm.TransformPoint({0, 0.3f, 0});
  const glm::vec3 shoulderOnBody = body.TransformPoint({0.6f, 0.3f, 0});
  // A limb is dragged one step behind a body moving at 3 units a second (0.06).
  EXPECT_LT(glm::distance(shoulderOnArm, shoulderOnBody), 0.1f);
  EXPECT_GT(arm.Position().y, 1.5f) << "hangs, does not fall to the ground";
  EXPECT_NEAR(arm.Position().z, body.Position().z, 0.6f) << "dragged along";
}

// Steps come at 50 Hz and frames at 60 Hz: a dynamic body is drawn between its last two steps,
// so it moves in every frame, while the simulation goes on from the poses the steps left.
TEST(Rigidbody, DrawnBetweenItsLastTwoStepsAndSimulatedFromTheSteps) {
  Engine engine;
  auto& world = PhysicsWorld::Of(engine);
  world.SetGroundEnabled(false);
  auto& ball = engine.CreateNode("Ball");
  ball.SetPosition({0, 100, 0});
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().SetDrag(0);
  std::vector<float> drawn, simulated;
  std::vector<uint64_t> steps;
  engine.AddHook(FramePhase::Render, [&] { drawn.push_back(ball.Position().y); });
  engine.AddHook(FramePhase::EndOfFrame, [&] {
    simulated.push_back(ball.Position().y);
    steps.push_back(world.StepCount());
  });
  phtest::StepFrames(engine, 90);
  ASSERT_EQ(drawn.size(), 90u);
  // Falling faster and faster, one frame after another: each frame's fall is a little more
  // than the last (standing still one frame in six, it was 0 there and twice as much next).
  const float g = 9.81f * 0.02f * 0.02f;  // the fall's growth per step
  for (size_t i = 12; i + 1 < drawn.size(); ++i) {
    const float fall = drawn[i] - drawn[i + 1], before = drawn[i - 1] - drawn[i];
    EXPECT_GT(fall, before) << "frame " << i;
    EXPECT_LT(fall - before, g) << "frame " << i;
  }
  // The steps see none of it: after n steps the ball is where n steps of the integrator put
  // it, whatever was drawn in between.
  for (size_t i = 0; i < simulated.size(); ++i) {
    const auto n = static_cast<float>(steps[i]);
    EXPECT_NEAR(simulated[i], 100 - g * n * (n + 1) / 2, 1e-3f) << "frame " << i;
  }

  // Put somewhere by game code between steps: drawn there, not on its way there.
  ball.SetPosition({5, 50, 0});
  engine.Step(phtest::kFrame);
  EXPECT_NEAR(drawn.back(), ball.Position().y, 0.05f);
  EXPECT_NEAR(ball.Position().x, 5, 1e-4f);
}

TEST(NavMeshAgent, WalksStraightToItsDestinationAtItsSpeed) {
  Engine engine;
  auto& n = engine.CreateNode("Walker");
  auto& agent = n.AddComponent<NavMeshAgent>();
  agent.SetSpeed(2);
  agent.SetDestination({6, 0, 8});
  StepFrames(engine, 2);
  EXPECT_NEAR(glm::length(agent.Velocity()), 2, 1e-3f);
  StepFrames(engine, 60 * 5 - 2);  // 10 units at 2 per second
  EXPECT_NEAR(glm::distance(n.Position(), glm::vec3(6, 0, 8)), 0, 0.05f);
  StepFrames(engine, 5);
  EXPECT_EQ(n.Position(), glm::vec3(6, 0, 8)) << "arrives exactly";
  EXPECT_EQ(agent.Velocity(), glm::vec3(0));
  EXPECT_NEAR(agent.RemainingDistance(), 0, 1e-4f);
  // It faces the way it walked.
  EXPECT_NEAR(glm::dot(n.Forward(), glm::normalize(glm::vec3(6, 0, 8))), 1, 1e-3f);

  agent.SetEnabled(false);
  agent.SetDestination({0, 0, 0});
  StepFrames(engine, 30);
  EXPECT_EQ(n.Position(), glm::vec3(6, 0, 8)) << "a disabled agent stands";
}

}  // namespace
