/*
 * Moves a ball in and out of trigger zones and compares the enter and exit notifications that
 * TriggerLog components collect. The Zone fixture builds one scene and lets it settle; its tests
 * then move, switch off, deactivate or destroy something, step the engine and check the logs.
 * Switching a collider off holds its contacts as they were until it is on again, while
 * deactivating or destroying its node ends them. The last two tests build their own scenes, for
 * static colliders and for a sphere whose size changes.
 */
#include <gtest/gtest.h>

#include "physics_test_util.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace ph;
using phtest::StepFrames;
using phtest::TriggerLog;

namespace {

// A 2x2x2 zone at the origin and a kinematic ball that game code walks around.
struct Zone : ::testing::Test {
  Engine engine;
  // These point at nodes and components made through the engine; the tests that destroy the ball
  // read only zoneLog afterwards.
  Node* zone = nullptr;
  Node* ball = nullptr;
  TriggerLog* zoneLog = nullptr;
  TriggerLog* ballLog = nullptr;
  SphereCollider* ballCollider = nullptr;

  void SetUp() override {
    // The logs record node names, so the expected strings in the tests depend on "Zone" and
    // "Ball".
    zone = &engine.CreateNode("Zone");
    zone->SetPosition({0, 1, 0});
    auto& box = zone->AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetTrigger(true);
    zoneLog = &zone->AddComponent<TriggerLog>();

    ball = &engine.CreateNode("Ball");
    ball->SetPosition({-5, 1, 0});
    ballCollider = &ball->AddComponent<SphereCollider>();
    ballCollider->SetRadius(0.25f);
    // Without a Rigidbody the ball would count as static, and two static colliders report nothing
    // to each other.
    ball->AddComponent<Rigidbody>().SetKinematic(true);
    ballLog = &ball->AddComponent<TriggerLog>();
    StepFrames(engine, 2);
  }

  // Moves the ball in equal parts to (x, 1, 0), one engine frame for each. The last factor is
  // frames / frames = 1, so it ends exactly there. From -5 to 0 in 30 frames it moves 1/6 a frame,
  // far less than the zone's width of 2, so it cannot skip over it.
  void WalkTo(float x, int frames = 30) {
    const glm::vec3 from = ball->Position();
    for (int i = 1; i <= frames; ++i) {
      ball->SetPosition(glm::mix(from, glm::vec3(x, 1, 0), float(i) / frames));
      engine.Step(phtest::kFrame);
    }
  }
  using Events = std::vector<std::string>;
};

TEST_F(Zone, WalkingThroughEntersOnceAndLeavesOnceOnBothSides) {
  WalkTo(0);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone"}));
  StepFrames(engine, 20);  // standing inside reports nothing more
  WalkTo(5);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone", "exit:Zone"}));
  WalkTo(0);
  EXPECT_EQ(zoneLog->events.size(), 3u);
  // One pair in touch counts as one contact, though both nodes' listeners were told.
  EXPECT_EQ(engine.System<PhysicsWorld>().TriggerContactCount(), 1u);
}

TEST_F(Zone, OnlyShapesThatReallyOverlapCount) {
  // Diagonally past the corner: the bounding boxes overlap, the shapes do not.
  ball->SetPosition({1.2f, 1, 1.2f});
  // The zone's edge is at x = z = 1, so the ball's centre is sqrt(0.2² + 0.2²) = 0.283 from it,
  // more than the radius of 0.25, while its bounding box already starts at 0.95.
  StepFrames(engine, 3);
  EXPECT_TRUE(zoneLog->events.empty());
  // Now the centre is 0.1 from the zone's face at x = 1, within the radius.
  ball->SetPosition({1.1f, 1, 0});
  StepFrames(engine, 1);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball"}));
}

TEST_F(Zone, SwitchedOffColliderFreezesItsContacts) {
  WalkTo(0);
  ballCollider->SetEnabled(false);
  StepFrames(engine, 10);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball"})) << "no exit while off";

  // Back on while still inside: no second enter.
  ballCollider->SetEnabled(true);
  StepFrames(engine, 10);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball"}));

  // Off, carried out of the zone, on again: the exit comes when it is back.
  ballCollider->SetEnabled(false);
  WalkTo(5);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball"}));
  ballCollider->SetEnabled(true);
  StepFrames(engine, 1);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone", "exit:Zone"}));

  // Off outside, carried in, on again: one enter.
  ballCollider->SetEnabled(false);
  WalkTo(0);
  ballCollider->SetEnabled(true);
  StepFrames(engine, 1);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball", "enter:Ball"}));
}

// The same freeze with the zone's own collider off, seen from the ball's log: the exit waits until
// the zone is back on.
TEST_F(Zone, SwitchedOffZoneFreezesToo) {
  WalkTo(0);
  auto* box = zone->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  WalkTo(5);
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone"}));
  box->SetEnabled(true);
  StepFrames(engine, 1);
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone", "exit:Zone"}));
}

TEST_F(Zone, DeactivatedOrDestroyedColliderLeavesAtOnce) {
  WalkTo(0);
  ball->SetActive(false);
  // Reported inside the call; the inactive ball's own listener hears nothing.
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball"}));
  EXPECT_EQ(ballLog->events, (Events{"enter:Zone"}));
  ball->SetActive(true);
  StepFrames(engine, 1);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball", "enter:Ball"}));

  engine.Destroy(*ball);
  StepFrames(engine, 1);
  EXPECT_EQ(zoneLog->events.back(), "exit:Ball");
  // The second enter is matched by exactly one exit, which makes four events.
  EXPECT_EQ(zoneLog->events.size(), 4u);
  EXPECT_EQ(engine.System<PhysicsWorld>().TriggerContactCount(), 0u);
}

// A frozen contact must not outlive its collider: destroying the node reports the exit that
// switching off held back.
TEST_F(Zone, DestroyedWhileSwitchedOffStillLeaves) {
  WalkTo(0);
  ballCollider->SetEnabled(false);
  StepFrames(engine, 2);
  engine.Destroy(*ball);
  StepFrames(engine, 2);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball"}));
}

TEST_F(Zone, ListenerThatSwitchesTheOtherOffDuringEnter) {
  // A zone that hides whoever walks in: the exit of the hidden one follows its enter.
  struct Hider : Component, ITriggerListener {
    void OnTriggerEnter(Collider& other) override { other.GetNode().SetActive(false); }
    void OnTriggerExit(Collider&) override {}
  };
  zone->AddComponent<Hider>();
  // The ball is hidden part of the way in; the remaining frames go on moving the inactive node and
  // must add no events.
  WalkTo(0);
  EXPECT_FALSE(ball->ActiveSelf());
  EXPECT_EQ(zoneLog->events, (Events{"enter:Ball", "exit:Ball"}));
}

TEST(Triggers, StaticCollidersNeverReportToEachOther) {
  Engine engine;
  auto& zone = engine.CreateNode("Zone");
  zone.AddComponent<BoxCollider>().SetTrigger(true);
  auto& log = zone.AddComponent<TriggerLog>();
  auto& wall = engine.CreateNode("Wall");
  wall.AddComponent<BoxCollider>();
  // Both boxes sit at the same place, so it is not distance that keeps the log empty.
  StepFrames(engine, 5);
  EXPECT_TRUE(log.events.empty());
  // A character controller moves: it counts without a Rigidbody.
  auto& player = engine.CreateNode("Player");
  player.SetPosition({0, -0.5f, 0});
  player.AddComponent<CharacterController>();
  StepFrames(engine, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Player"}));
}

TEST(Triggers, SphereRadiusChangeTakesEffectAtTheNextStep) {
  Engine engine;
  auto& zone = engine.CreateNode("ZoomZone");
  auto& sphere = zone.AddComponent<SphereCollider>();
  sphere.SetTrigger(true);
  sphere.SetRadius(2);
  auto& log = zone.AddComponent<TriggerLog>();
  auto& ball = engine.CreateNode("Ball");
  ball.SetPosition({3, 0, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  ball.AddComponent<Rigidbody>().SetKinematic(true);
  // The centres are 3 apart and the radii add up to 2 + 0.25, so they do not touch. Radius 4 below
  // reaches the ball, and radius 1 lets it go again, without either node moving.
  StepFrames(engine, 3);
  EXPECT_TRUE(log.events.empty());

  sphere.SetRadius(4);
  StepFrames(engine, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Ball"}));
  EXPECT_FLOAT_EQ(sphere.WorldRadius(), 4);
  sphere.SetRadius(1);
  StepFrames(engine, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));

  // The node's scale counts too.
  zone.SetLocalScale(glm::vec3(5));
  // Radius 1 times scale 5 gives 5, which reaches the ball at 3 and adds a second enter as the
  // third event.
  StepFrames(engine, 1);
  EXPECT_FLOAT_EQ(sphere.WorldRadius(), 5);
  EXPECT_EQ(log.events.size(), 3u);
}

}  // namespace
