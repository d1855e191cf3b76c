#include "player/camera_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "camera_test_fixture.h"
#include "park/interactable_zone.h"
#include "park/separate_trigger.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"

namespace player {
namespace {

constexpr double kDt = 0.05;

class CameraControllerTest : public test::CameraTestFixture {
 protected:
  void Wait(double seconds) { Run(seconds, kDt); }
  static float Off(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }
};

TEST_F(CameraControllerTest, TheRigGlidesAfterThePlayerAtTheFollowRate) {
  EXPECT_LT(Off(RigPosition(), PlayerPosition()), 1e-5f) << "snapped at the start";
  player->GetNode().SetPosition({8, 0, 0});
  Step(1, 0.05);
  // One frame closes 4 x 0.05 = a fifth of the gap.
  EXPECT_NEAR(RigPosition().x, 8.0f * 0.2f, 1e-3f);
  Wait(3.0);
  EXPECT_NEAR(RigPosition().x, 8.0f, 0.01f);
}

TEST_F(CameraControllerTest, TwoFocusesInOneFrameAreShownInTurnAndThePlayerWaitsForBoth) {
  rig->SetZoom(1.3f);
  Step(1);
  const glm::vec3 a{10, 0, 0}, b{0, 0, 20};
  rig->FocusToTarget(CameraController::FocusInfo(a, 0.85f, 0.5f));
  rig->FocusToTarget(CameraController::FocusInfo(b, 2.0f, 1.5f));
  Axes().SetOverride(1, 0);  // the player pushes the stick the whole time
  EXPECT_TRUE(rig->IsFocusing());
  EXPECT_EQ(rig->PendingFocusCount(), 1u);
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.85f);
  EXPECT_FALSE(movement->MovementEnabled());

  Wait(1.05);  // the 1 s glide is over
  EXPECT_LT(Off(RigPosition(), a), 1e-3f);
  Wait(0.4);  // 1.45 s: still holding the first
  EXPECT_LT(Off(RigPosition(), a), 1e-3f);
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.85f);
  Wait(0.15);  // 1.6 s: on the way to the second
  EXPECT_FLOAT_EQ(rig->Zoom(), 2.0f);
  EXPECT_GT(Off(RigPosition(), a), 0.1f);
  Wait(1.0);  // 2.6 s: arrived
  EXPECT_LT(Off(RigPosition(), b), 1e-3f);
  Wait(1.3);  // 3.9 s: the second is still held; the player has not moved at all
  EXPECT_TRUE(rig->IsFocusing());
  EXPECT_NEAR(PlayerPosition().x, 0.0f, 1e-5f);
  EXPECT_LT(Off(RigPosition(), b), 1e-3f);

  Wait(0.2);  // 4.1 s: over
  EXPECT_FALSE(rig->IsFocusing());
  EXPECT_TRUE(movement->MovementEnabled());
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.3f);
  Wait(0.5);
  EXPECT_GT(PlayerPosition().x, 2.0f);
  // Gliding back to the player.
  EXPECT_LT(Off(RigPosition(), PlayerPosition()), Off(b, PlayerPosition()));
}

TEST_F(CameraControllerTest, APlainPositionGlidesOneSecondAndHoldsOneAndAHalfAtZoomPointSeven) {
  rig->FocusToTarget(glm::vec3(0, 0, -6));
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.7f);
  Wait(2.45);
  EXPECT_TRUE(rig->IsFocusing());
  Wait(0.1);
  EXPECT_FALSE(rig->IsFocusing());
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.0f);
}

TEST_F(CameraControllerTest, SetZoomDuringAFocusIsIgnoredAndTheOldZoomComesBack) {
  rig->FocusToTarget(CameraController::FocusInfo({5, 0, 5}, 0.85f, 0.5f));
  rig->SetZoom(3.0f);
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.85f);
  Wait(1.6);
  EXPECT_FALSE(rig->IsFocusing());
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.0f);
  rig->SetZoom(3.0f);
  EXPECT_FLOAT_EQ(rig->Zoom(), 3.0f);
}

TEST_F(CameraControllerTest, TheCameraSitsAtItsOffsetTimesTheClampedZoom) {
  ph::Node* camera = rig->Camera();
  ASSERT_NE(camera, nullptr);
  const glm::vec3 offset = rig->DefaultOffset();
  EXPECT_GT(glm::length(offset), 5.0f);
  struct Case {
    float zoom, shown;
  };
  for (Case c : {Case{2.0f, 2.0f}, Case{0.5f, 0.5f}, Case{9.0f, 5.0f}, Case{0.0f, 0.1f}}) {
    rig->SetZoom(c.zoom);
    Wait(6.0);
    EXPECT_LT(Off(camera->LocalPosition(), offset * c.shown), 1e-3f) << c.zoom;
    EXPECT_FLOAT_EQ(rig->Zoom(), c.shown);
  }
  // A fifth of the way in one frame of 0.1 s at the zoom rate of 2.
  rig->SetZoom(1.0f);
  const glm::vec3 from = camera->LocalPosition();
  Step(1, 0.1);
  EXPECT_LT(Off(camera->LocalPosition(), from + (offset - from) * 0.2f), 1e-3f);
}

// The player's controller is off while the camera is away, so the zone he stands in does not
// see him leave and come back.
class CountingZone : public park::InteractableZone {
 public:
  int starts = 0, stops = 0;

 protected:
  void StartInteract(park::IPlayer&) override { ++starts; }
  void StopInteract(park::IPlayer&) override { ++stops; }
};

TEST_F(CameraControllerTest, AFocusSwitchesThePlayersColliderOffWithoutLeavingOrReenteringHisZone) {
  ph::Node& zoneNode = engine->CreateNode("Zone");
  auto& box = zoneNode.AddComponent<ph::BoxCollider>();
  box.SetSize({4, 2, 4});
  box.SetCenter({0, 1, 0});
  box.SetTrigger(true);
  auto& trigger = zoneNode.AddComponent<park::SeparateTrigger>();
  auto& zone = zoneNode.AddComponent<CountingZone>();
  zone.SetTriggerZone(ph::Ref<park::SeparateTrigger>(trigger));
  Step(3);
  ASSERT_EQ(zone.starts, 1);

  auto* controller = player->GetNode().GetComponent<ph::CharacterController>();
  rig->FocusToTarget(CameraController::FocusInfo({0, 0, 30}, 0.85f, 0.5f));
  Wait(0.5);
  EXPECT_FALSE(controller->Enabled());
  Wait(1.5);
  EXPECT_TRUE(controller->Enabled());
  Wait(0.5);
  EXPECT_EQ(zone.starts, 1);
  EXPECT_EQ(zone.stops, 0);

  // He still leaves normally afterwards.
  Axes().SetOverride(1, 0);
  Wait(1.0);
  EXPECT_EQ(zone.stops, 1);
}

}  // namespace
}  // namespace player
