/*
 * Checks that StackForce pushes a body against the player's walk and leaves it alone while the
 * player stands. A scripted movement component on the player's node switches between standing and
 * walking, the force is given that player and one box, and the box's velocity after each run of
 * engine steps is the evidence.
 */
#include "park/stack_force.h"

#include <gtest/gtest.h>

#include "park/movement_info.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/player.h"

namespace park {
namespace {

// Walking as the movement components report it, without a joystick.
class ScriptedMovement : public MovementInfo {
 public:
  bool IsMoving() const override { return moving; }
  glm::vec3 MoveDirection() const override { return direction; }
  void DisableMovement() override {}
  void EnableMovement() override {}
  bool moving = false;
  glm::vec3 direction{0};
};

TEST(StackForceTest, PushesTheStackAgainstTheWalkOnlyWhileWalking) {
  ph::Engine engine;
  auto& world = ph::PhysicsWorld::Of(engine);
  // With gravity and ground off, the push is all that can move the box; a falling box would fail
  // the exact zero check below.
  world.SetGravity(glm::vec3(0));
  world.SetGroundEnabled(false);
  ph::Node& playerNode = engine.CreateNode("Player");
  auto& movement = playerNode.AddComponent<ScriptedMovement>();
  auto& player = playerNode.AddComponent<player::Player>();
  ph::Node& box = engine.CreateNode("StackBox");
  box.SetPosition({0, 3, 0});
  box.AddComponent<ph::BoxCollider>();
  auto& rb = box.AddComponent<ph::Rigidbody>();
  rb.SetAngularDrag(0);
  auto& force = engine.CreateNode("Stack").AddComponent<StackForce>();
  force.SetPlayer(ph::Ref<IPlayer>(player));
  force.SetBodies({ph::Ref<ph::Rigidbody>(rb)});

  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(rb.Velocity(), glm::vec3(0));

  movement.moving = true;
  // A direction of length 1 (0.36 + 0.64), so the expected velocity is -1.5 along x and -2.0 along
  // z.
  movement.direction = {0.6f, 0, 0.8f};
  // Half a second of 5 N per unit of direction on 1 kg: 2.5 m/s against the walk.
  for (int i = 0; i < 25; ++i) engine.Step(0.02);
  const glm::vec3 v = rb.Velocity();
  EXPECT_NEAR(v.x, -0.6f * 2.5f, 0.05f);
  EXPECT_NEAR(v.z, -0.8f * 2.5f, 0.05f);

  // The push ends with the walk but nothing brakes the box: it must keep the velocity it had.
  movement.moving = false;
  for (int i = 0; i < 25; ++i) engine.Step(0.02);
  EXPECT_NEAR(glm::distance(rb.Velocity(), v), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace park
