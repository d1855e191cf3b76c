#include "platform/render/camera_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace ph {
namespace {

constexpr float kEps = 1e-4f;

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

CameraView Straight(glm::ivec2 size = {1280, 720}) {
  return CameraView(glm::vec3(0), glm::quat(1, 0, 0, 0), Lens{}, size);
}

TEST(CameraMath, PointStraightAheadLandsInTheMiddleAtItsDistance) {
  const glm::vec3 v = Straight().WorldToViewportPoint({0, 0, 7});
  EXPECT_NEAR(v.x, 0.5f, kEps);
  EXPECT_NEAR(v.y, 0.5f, kEps);
  EXPECT_NEAR(v.z, 7.0f, kEps);
}

TEST(CameraMath, LeftHandedDirectionsMapToTheirSidesOfTheScreen) {
  struct Case {
    const char* name;
    glm::quat rotation;
    glm::vec3 point;
    glm::vec2 side;  // the way from the screen's middle the point lands, along x or y
  };
  // Turned +90 degrees about y the camera looks along +x, so its right is -z.
  const Case cases[] = {
      {"right is +x", glm::quat(1, 0, 0, 0), {2, 0, 5}, {1, 0}},
      {"left is -x", glm::quat(1, 0, 0, 0), {-2, 0, 5}, {-1, 0}},
      {"up is +y", glm::quat(1, 0, 0, 0), {0, 2, 5}, {0, 1}},
      {"down is -y", glm::quat(1, 0, 0, 0), {0, -2, 5}, {0, -1}},
      {"yawed: right is -z", Yaw(90), {5, 0, -2}, {1, 0}},
      {"yawed: left is +z", Yaw(90), {5, 0, 2}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CameraView cam(glm::vec3(0), c.rotation, Lens{}, {1280, 720});
    const glm::vec3 v = cam.WorldToViewportPoint(c.point);
    EXPECT_GT(v.z, 0);
    const glm::vec2 fromMiddle = glm::vec2(v) - glm::vec2(0.5f);
    EXPECT_GT(glm::dot(fromMiddle, c.side), 0.05f);
    // Straight out along that way: nothing across it.
    EXPECT_NEAR(glm::dot(fromMiddle, glm::vec2(-c.side.y, c.side.x)), 0, kEps);
  }
}

TEST(CameraMath, YawOfNinetyDegreesTurnsForwardToPlusX) {
  const CameraView cam(glm::vec3(0), Yaw(90), Lens{}, {1280, 720});
  EXPECT_NEAR(glm::distance(cam.Forward(), glm::vec3(1, 0, 0)), 0, kEps);
  const glm::vec3 v = cam.WorldToViewportPoint({4, 0, 0});
  EXPECT_NEAR(v.x, 0.5f, kEps);
  EXPECT_NEAR(v.z, 4.0f, kEps);
}

TEST(CameraMath, BehindTheCameraHasNegativeDepth) {
  const CameraView cam(glm::vec3(1, 2, 3), Yaw(30), Lens{}, {1280, 720});
  EXPECT_NEAR(cam.WorldToViewportPoint(cam.Position() - cam.Forward() * 5.0f).z, -5.0f, kEps);
  // Even in the camera's own plane the result stays finite.
  const glm::vec3 side = cam.WorldToViewportPoint(cam.Position() + cam.Right());
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

TEST(CameraMath, FrustumEdgesMeetTheViewportEdges) {
  // Vertical field of view 60: the top edge at distance d is d * tan(30) up; the right edge
  // is that times the aspect across.
  const CameraView cam = Straight({1280, 720});
  const float d = 10;
  const float up = d * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(cam.WorldToViewportPoint({0, up, d}).y, 1.0f, kEps);
  EXPECT_NEAR(cam.WorldToViewportPoint({0, -up, d}).y, 0.0f, kEps);
  EXPECT_NEAR(cam.WorldToViewportPoint({up * 1280 / 720, 0, d}).x, 1.0f, kEps);
  const glm::vec3 s = cam.WorldToScreenPoint({up * 1280 / 720, up, d});
  EXPECT_NEAR(s.x, 1280, 0.01f);
  EXPECT_NEAR(s.y, 720, 0.01f);
}

TEST(CameraMath, OrthographicSizeIsHalfTheHeight) {
  Lens lens;
  lens.orthographic = true;
  lens.orthographicSize = 4;
  const CameraView cam(glm::vec3(0), glm::quat(1, 0, 0, 0), lens, {800, 800});
  EXPECT_NEAR(cam.WorldToViewportPoint({0, 4, 20}).y, 1.0f, kEps);
  EXPECT_NEAR(cam.WorldToViewportPoint({-4, 0, 2}).x, 0.0f, kEps);
  EXPECT_NEAR(cam.WorldToViewportPoint({-4, 0, 2}).z, 2.0f, kEps);
}

// The park's view: high above and behind, looking down at 50 degrees.
CameraView ParkCamera() {
  const glm::quat rot = Yaw(20) * glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0));
  return CameraView(glm::vec3(-3, 14, -12), rot, Lens{}, {1280, 720});
}

TEST(CameraMath, ViewportPointsGoBackToTheWorldPointsTheyCameFrom) {
  const CameraView cam = ParkCamera();
  for (glm::vec3 p : {glm::vec3(0), glm::vec3(2, 1, 3), glm::vec3(-4, 0, 8), glm::vec3(5, 3, -1)}) {
    const glm::vec3 v = cam.WorldToViewportPoint(p);
    const glm::vec3 back = cam.ViewportToWorldPoint(v);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
    const glm::vec3 s = cam.WorldToScreenPoint(p);
    EXPECT_NEAR(glm::distance(cam.ScreenToWorldPoint(s), p), 0, 1e-3f);
  }
}

TEST(CameraMath, ScreenRayPicksTheGroundPointUnderIt) {
  const CameraView cam = ParkCamera();
  const glm::vec3 ground(3, 0, 4);
  const glm::vec3 s = cam.WorldToScreenPoint(ground);
  glm::vec3 hit;
  ASSERT_TRUE(IntersectGround(cam.ScreenPointToRay(glm::vec2(s)), 0, hit));
  EXPECT_NEAR(glm::distance(hit, ground), 0, 1e-3f);
  // The ray through the middle runs along the camera's forward axis.
  const Ray mid = cam.ViewportPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(glm::dot(mid.direction, cam.Forward()), 1.0f, kEps);
  // Looking up, the ground is never hit.
  const CameraView upward(glm::vec3(0, 2, 0),
                          glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)), Lens{},
                          {1280, 720});
  EXPECT_FALSE(IntersectGround(upward.ViewportPointToRay({0.5f, 0.5f}), 0, hit));
}

TEST(CameraMath, FrustumKeepsWhatIsInViewAndDropsTheRest) {
  const CameraView cam = Straight();
  const Frustum f = Frustum::FromViewProjection(cam.ViewProjection());
  EXPECT_TRUE(f.IntersectsSphere({0, 0, 10}, 0.5f));
  EXPECT_FALSE(f.IntersectsSphere({0, 0, -10}, 0.5f));
  EXPECT_FALSE(f.IntersectsSphere({0, 0, 2000}, 0.5f));  // past the far plane
  EXPECT_FALSE(f.IntersectsSphere({40, 0, 10}, 1.0f));
  // Just outside the right edge: a big sphere reaches in, a small one does not.
  EXPECT_TRUE(f.IntersectsSphere({12, 0, 10}, 3.0f));
  EXPECT_FALSE(f.IntersectsSphere({12, 0, 10}, 1.0f));
}

}  // namespace
}  // namespace ph
