/*
 * Tests the two ways a character is moved by the joystick: through a character controller, and
 * through a rigidbody whose velocity is set. The stick is overridden with a fixed deflection, a
 * known time is run, and the position is compared with speed times time. Both kinds are also
 * switched off and on again with the stick still held, which shows that the switch, not the input,
 * stops them.
 */
#include "player/top_down_movement.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "hub_test_fixture.h"
#include "platform/core/math.h"
#include "platform/input/joystick_axes.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/player.h"
#include "player/player_builder.h"
#include "player/rigidbody_top_down_movement.h"

namespace player {
namespace {

class TopDownMovementTest : public park::test::HubTestFixture {
 protected:
  void SetUp() override {
    park::test::HubTestFixture::SetUp();
    node = &engine->CreateNode("Hero");
    BuildPlayer(*node);
    movement = node->GetComponent<TopDownMovement>();
    Step(1);
  }
  ph::JoystickAxes& Axes() { return engine->System<ph::JoystickAxes>(); }
  // Degrees between the figure's facing and `direction` on the ground.
  float AngleTo(const glm::vec3& direction) const {
    // Only the facing is flattened to the ground, so callers pass a level direction, and one that
    // is not zero, as it gets normalized.
    const glm::vec3 f = node->Forward();
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(
        glm::dot(glm::normalize(glm::vec3(f.x, 0, f.z)), glm::normalize(direction)), -1.0f, 1.0f)));
  }

  ph::Node* node = nullptr;
  TopDownMovement* movement = nullptr;
};

TEST_F(TopDownMovementTest, FullDeflectionWalksFiveUnitsASecondAndPressesDownAtTen) {
  node->SetPosition({0, 20, 0});  // in the air, so the push towards the ground shows
  Axes().SetOverride(1, 0);
  Run(1.0);
  EXPECT_NEAR(node->Position().x, 5.0f, 0.01f);
  EXPECT_NEAR(node->Position().y, 20.0f - 10.0f, 0.05f);
  EXPECT_TRUE(movement->IsMoving());
  EXPECT_EQ(movement->MoveDirection(), glm::vec3(1, 0, 0));
  EXPECT_LT(AngleTo({1, 0, 0}), 0.01f);

  // After the first second he is 10 units up. At 10 a second he lands within the next one and must
  // then stay at 0 for the rest.
  Run(2.0);
  EXPECT_NEAR(node->Position().y, 0.0f, 1e-4f) << "held on the ground";
}

TEST_F(TopDownMovementTest, AHalfTurnAtRotateSpeedFourTakesNearlyHalfASecond) {
  Axes().SetOverride(0, -1);  // the figure faces +z: turn right round
  Step(26);                   // 26 / 60 s at 400 degrees a second: 173 degrees
  EXPECT_GT(AngleTo({0, 0, -1}), 5.0f);
  // 27 / 60 x 400 = 180 degrees, just enough to complete the turn.
  Step(1);  // 27 frames = 0.45 s
  EXPECT_LT(AngleTo({0, 0, -1}), 0.05f);
}

TEST_F(TopDownMovementTest, ASmallDeflectionMovesWithoutTurning) {
  Axes().SetOverride(0.1f, 0);
  Run(1.0);
  // Speed follows the deflection: a tenth of 5 units a second.
  EXPECT_NEAR(node->Position().x, 0.5f, 0.01f);
  EXPECT_LT(AngleTo({0, 0, 1}), 1e-3f);
  EXPECT_TRUE(movement->IsMoving());
}

TEST_F(TopDownMovementTest, DisabledItNeitherMovesNorReportsAndItsColliderIsOff) {
  Axes().SetOverride(1, 0);
  movement->DisableMovement();
  Run(0.5);
  EXPECT_FALSE(movement->MovementEnabled());
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_EQ(movement->MoveDirection(), glm::vec3(0));
  EXPECT_NEAR(node->Position().x, 0.0f, 1e-5f);
  EXPECT_FALSE(node->GetComponent<ph::CharacterController>()->Enabled());

  // The stick is still pushed over, so walking resumes at once from x = 0: 0.5 s x 5 = 2.5.
  movement->EnableMovement();
  Run(0.5);
  EXPECT_TRUE(node->GetComponent<ph::CharacterController>()->Enabled());
  EXPECT_NEAR(node->Position().x, 2.5f, 0.01f);
}

// A body-driven character: velocity in the physics step, turning every frame.
TEST_F(TopDownMovementTest, RigidbodyMovementDrivesTheBodyAndKeepsReportingTheJoystick) {
  // Floating free, so that no friction takes from the velocity it sets.
  ph::PhysicsWorld::Of(*engine).SetGroundEnabled(false);
  ph::Node& ball = engine->CreateNode("Ball");
  ball.SetPosition({0, 0.5f, 10});
  ball.AddComponent<ph::SphereCollider>().SetRadius(0.5f);
  auto& body = ball.AddComponent<ph::Rigidbody>();
  // Without gravity, the movement itself is the only source of the downward speed checked below.
  body.SetUseGravity(false);
  auto& rolling = ball.AddComponent<RigidbodyTopDownMovement>();
  Step(2);

  Axes().SetOverride(0, 1);
  Run(1.0);
  EXPECT_NEAR(ball.Position().z, 12.0f, 0.05f);  // 2 units a second
  // From 0.5 down to -0.5, below ground level, which is possible only with the ground switched
  // off.
  EXPECT_NEAR(ball.Position().y, -0.5f, 0.05f);  // and 1 down
  EXPECT_TRUE(rolling.IsMoving());

  rolling.DisableMovement();
  EXPECT_TRUE(body.IsKinematic());
  // A new direction while disabled: the report must follow it although the body stays put.
  // TopDownMovement differs here and reports zero when disabled.
  Axes().SetOverride(-1, 0);
  const glm::vec3 stopped = ball.Position();
  Run(0.5);
  EXPECT_EQ(rolling.MoveDirection(), glm::vec3(-1, 0, 0)) << "still the joystick";
  EXPECT_NEAR(glm::distance(ball.Position(), stopped), 0.0f, 1e-4f);
  EXPECT_FALSE(rolling.MovementEnabled());

  rolling.EnableMovement();
  EXPECT_FALSE(body.IsKinematic());
  Run(0.5);
  // Half a second at 2 units a second towards -x, measured from where it stopped.
  EXPECT_NEAR(ball.Position().x, stopped.x - 1.0f, 0.05f);
}

}  // namespace
}  // namespace player
