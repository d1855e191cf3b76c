/*
 * Tests a zone that sets the camera's zoom by the player's distance from its centre. The curve is
 * checked first as a plain function, then in a running scene where the player is put inside and
 * outside the zone. The last test lets a camera focus compete with the zone for the zoom.
 */
#include "player/camera_zoom_trigger.h"

#include <gtest/gtest.h>

#include "camera_test_fixture.h"
#include "park/separate_trigger.h"
#include "platform/physics/sphere_collider.h"

namespace player {
namespace {

TEST(CameraZoomTriggerCurveTest, FullZoomNearTheCentreFallingToOneAtTheRadius) {
  struct Case {
    float distance, zoom;
  };
  // With radius 8, zoom 2 and offset 3 the zoom falls over the 5 units from 3 to 8. At 5.5 half of
  // them are left, which gives 1 + 0.5 x 1 = 1.5.
  for (Case c : {Case{0, 2}, Case{3, 2}, Case{5.5f, 1.5f}, Case{8, 1}, Case{12, 1}})
    EXPECT_FLOAT_EQ(CameraZoomTrigger::ZoomAt(c.distance, 8, 2, 3), c.zoom) << c.distance;
  // An offset as large as the radius: full zoom all the way out.
  EXPECT_FLOAT_EQ(CameraZoomTrigger::ZoomAt(7.9f, 8, 2, 8), 2.0f);
}

// A zone of radius 8 at the origin, the player put at chosen distances from its centre.
class CameraZoomTriggerTest : public test::CameraTestFixture {
 protected:
  void SetUp() override {
    CameraTestFixture::SetUp();
    // Moved well outside the radius before the zone is created, so each test begins with the
    // player outside.
    player->GetNode().SetPosition({20, 0, 0});
    ph::Node& zoneNode = engine->CreateNode("ZoomZone");
    auto& sphere = zoneNode.AddComponent<ph::SphereCollider>();
    sphere.SetRadius(8);
    sphere.SetTrigger(true);
    auto& trigger = zoneNode.AddComponent<park::SeparateTrigger>();
    zone = &zoneNode.AddComponent<CameraZoomTrigger>();
    zone->SetTriggerZone(ph::Ref<park::SeparateTrigger>(trigger));
    Step(2);
  }
  void PutPlayerAt(float x) {
    player->GetNode().SetPosition({x, 0, 0});
    Step(2);
  }

  CameraZoomTrigger* zone = nullptr;
};

TEST_F(CameraZoomTriggerTest, ZoomFollowsThePlayersDistanceAndResetsWhenHeLeaves) {
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.0f);
  PutPlayerAt(5.5f);
  EXPECT_NEAR(rig->Zoom(), 1.5f, 1e-4f);
  PutPlayerAt(2.0f);
  EXPECT_FLOAT_EQ(rig->Zoom(), 2.0f);
  // Zoom() has its new value already, but the camera node glides to its place and needs time to
  // arrive.
  Run(6.0);
  EXPECT_LT(glm::distance(rig->Camera()->LocalPosition(), rig->DefaultOffset() * 2.0f), 1e-3f);

  PutPlayerAt(20.0f);
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.0f);
  // A zone still at work would overwrite this value within the next frames.
  rig->SetZoom(1.7f);
  Step(3);
  EXPECT_FLOAT_EQ(rig->Zoom(), 1.7f) << "the zone's routine stopped when he left";
}

TEST_F(CameraZoomTriggerTest, AFocusShownWhileInsideKeepsItsOwnZoom) {
  PutPlayerAt(2.0f);
  ASSERT_FLOAT_EQ(rig->Zoom(), 2.0f);
  rig->FocusToTarget(glm::vec3(0, 0, 15));
  Step(10);
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.7f);
  // A plain position is shown for 2.5 s, a 1 s glide and a 1.5 s hold, so the focus is over by
  // now.
  Run(2.6);
  EXPECT_FALSE(rig->IsFocusing());
  Step(1);
  EXPECT_FLOAT_EQ(rig->Zoom(), 2.0f);
}

}  // namespace
}  // namespace player
