// The render components in a headless engine: registration follows the lifecycle, the main
// camera projects with the screen's size, materials can be made per object.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace ph {
namespace {

constexpr double kFrame = 1.0 / 60;

// The test framework builds a new fixture for each test, so nodes, cameras and changes to the
// paint do not carry over from one test to the next.
class RenderComponents : public ::testing::Test {
 protected:
  Engine engine;
  std::shared_ptr<Mesh> box = Mesh::Create(MeshData::Box());
  std::shared_ptr<Material> paint = Material::Create({0.8f, 0.2f, 0.2f, 1});
  RenderSystem& rs() { return engine.System<RenderSystem>(); }
};

TEST_F(RenderComponents, RenderersAreListedExactlyWhileActiveAndEnabled) {
  Node& a = engine.CreateNode("a");
  Node& child = engine.CreateNode("child", &a);
  auto& r1 = a.AddComponent<MeshRenderer>(box, paint);
  child.AddComponent<MeshRenderer>(box, paint);
  EXPECT_EQ(rs().MeshRendererCount(), 2u);
  a.SetActive(false);  // deactivating the parent takes its child along
  EXPECT_EQ(rs().MeshRendererCount(), 0u);
  a.SetActive(true);
  // The parent node stays active and only its own renderer is off, so the one still listed is the
  // child's.
  r1.SetEnabled(false);
  EXPECT_EQ(rs().MeshRendererCount(), 1u);
  engine.Destroy(child);
  // The count is read after a step, by which time the destroyed child and its renderer must be
  // gone.
  engine.Step(kFrame);
  EXPECT_EQ(rs().MeshRendererCount(), 0u);
  // The reference is still valid here because only the child was destroyed, not the node that owns
  // this renderer.
  r1.SetEnabled(true);
  EXPECT_EQ(rs().MeshRendererCount(), 1u);
}

TEST_F(RenderComponents, MainCameraIsTheFirstEnabledOneMarkedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Node& minimap = engine.CreateNode("minimap");
  // A new camera counts as main unless told otherwise, as the two added below show, so this one
  // has to opt out.
  minimap.AddComponent<Camera>().SetMain(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  Node& first = engine.CreateNode("first");
  Node& second = engine.CreateNode("second");
  auto& c1 = first.AddComponent<Camera>();
  auto& c2 = second.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &c1);
  first.SetActive(false);
  EXPECT_EQ(Camera::Main(), &c2);
  first.SetActive(true);  // back, but now behind the other in line
  EXPECT_EQ(Camera::Main(), &c2);
  // Leaves the first camera as the only one marked main; the minimap's is enabled but must still
  // be passed over.
  engine.Destroy(second);
  engine.Step(kFrame);
  EXPECT_EQ(Camera::Main(), &c1);
}

TEST_F(RenderComponents, CameraProjectsFromItsNodeWithTheScreenSize) {
  Node& n = engine.CreateNode("camera");
  n.SetPosition({0, 10, 0});
  n.SetEulerAngles({90, 0, 0});  // straight down; +x stays to the right
  Camera& cam = n.AddComponent<Camera>();
  EXPECT_EQ(Screen::Size(), glm::ivec2(1280, 720));
  // The origin lies on the view axis, so it lands in the middle of 1280 x 720, at 640, 360. The z
  // of a screen point is its distance in front of the camera, here the node's height of 10.
  const glm::vec3 below = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(below.x, 640, 1e-3f);
  EXPECT_NEAR(below.y, 360, 1e-3f);
  EXPECT_NEAR(below.z, 10, 1e-4f);
  EXPECT_GT(cam.WorldToViewportPoint({1, 0, 0}).x, 0.5f);
  // Looking down with yaw 0, world +z is the top of the screen.
  EXPECT_GT(cam.WorldToViewportPoint({0, 0, 1}).y, 0.5f);

  // The camera itself is not touched: it has to pick up the new size on its next projection, which
  // puts the centre at 1920 / 2 = 960.
  rs().SetHeadlessScreenSize({1080, 1920});
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).y, 960, 1e-3f);
}

TEST_F(RenderComponents, PerObjectMaterialCopiesLeaveTheSharedOnesAlone) {
  Node& a = engine.CreateNode("a");
  Node& b = engine.CreateNode("b");
  // Both slots hold the same material, so the checks below can tell whether each slot got a copy
  // of its own.
  auto& ra = a.AddComponent<MeshRenderer>(box, std::vector{paint, paint});
  auto& rb = b.AddComponent<MeshRenderer>(box, paint);
  // Take the shared list, swap each entry for a copy, hand the list back.
  std::vector<std::shared_ptr<Material>> own = ra.SharedMaterials();
  // Only the local list changes here; the renderer keeps the shared paint until the list is handed
  // back.
  for (auto& m : own) m = m->Clone();
  own[0]->SetColor({0, 1, 0, 0});
  ra.SetSharedMaterials(own);
  EXPECT_EQ(ra.SharedMaterials()[0]->Color(), glm::vec4(0, 1, 0, 0));
  EXPECT_EQ(ra.SharedMaterials()[1]->Color(), paint->Color());
  EXPECT_NE(ra.SharedMaterials()[1], paint);
  EXPECT_EQ(rb.SharedMaterial(), paint);
  EXPECT_EQ(paint->Color(), glm::vec4(0.8f, 0.2f, 0.2f, 1));

  // The short way to the same end: the renderer swaps in its own copies and returns them, so the
  // alpha set here shows in its slot but not in the paint.
  rb.MakeMaterialsUnique()[0]->SetAlpha(0.5f);
  EXPECT_NE(rb.SharedMaterial(), paint);
  EXPECT_TRUE(rb.SharedMaterial()->IsTransparent());
  EXPECT_FALSE(paint->IsTransparent());
}

TEST_F(RenderComponents, ParticlesFlyWithTheFrameAndStopWithTheirNode) {
  Node& n = engine.CreateNode("fx");
  n.SetPosition({1, 0, 1});
  auto& fx = n.AddComponent<ParticleSystem>();
  fx.Settings().count = 10;
  fx.Play();
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_EQ(fx.PlayCount(), 1u);
  // Read before the first step, while the particle is still where it was spawned.
  const float y0 = fx.Burst().Particles()[0].position.y;
  engine.Step(kFrame);
  EXPECT_GT(fx.Burst().Particles()[0].position.y, y0);
  // About two seconds in all, enough for a burst with the default lifetime to run out.
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_FALSE(fx.IsPlaying());

  fx.Play();
  // Stops the burst at once, with no step in between.
  n.SetActive(false);
  EXPECT_FALSE(fx.IsPlaying());
  fx.Play();  // not on an inactive node
  EXPECT_FALSE(fx.IsPlaying());
  // The first play and the one before the node was deactivated; the refused one is not counted.
  EXPECT_EQ(fx.PlayCount(), 2u);
}

TEST_F(RenderComponents, SpriteLiesFlatUnderItsNodeOrStandsUp) {
  Node& n = engine.CreateNode("shadow");
  n.SetPosition({3, 0.01f, 4});
  auto& s = n.AddComponent<SpriteRenderer>(glm::vec4(0, 0, 0, 0.4f), glm::vec2(1.2f, 0.8f));
  glm::mat4 m = s.WorldMatrix();
  // A corner of the unit quad, scaled by the sprite's size and moved to the node: x is 3 + 0.5 *
  // 1.2 = 3.6 and z is 4 + 0.5 * 0.8 = 4.4, at the node's height.
  EXPECT_NEAR(
      glm::distance(glm::vec3(m * glm::vec4(0.5f, 0, 0.5f, 1)), glm::vec3(3.6f, 0.01f, 4.4f)), 0,
      1e-5f);
  s.SetFacing(SpriteFacing::Forward);
  // The matrix is held by value, so it has to be fetched again after the facing changes.
  m = s.WorldMatrix();
  // Its front (+y of the quad) now faces -z, towards a camera looking along +z.
  EXPECT_NEAR(
      glm::distance(glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0))), glm::vec3(0, 0, -1)), 0,
      1e-5f);
  // Upright, the quad's z runs up the world's y: the same corner is now at height 0.01 + 0.5 * 0.8
  // = 0.41, while its z stays at the node's 4.
  EXPECT_NEAR(glm::distance(glm::vec3(m * glm::vec4(0.5f, 0, 0.5f, 1)), glm::vec3(3.6f, 0.41f, 4)),
              0, 1e-5f);
}

TEST_F(RenderComponents, WithoutAWindowNothingIsDrawnAndScreenshotsSaySo) {
  // Has to exist before the screenshot is tried, so that it catches the error logged there.
  LogCapture logs;
  Node& n = engine.CreateNode("box");
  // Gives the scene something to draw, so that a false from RenderFrame is not down to an empty
  // scene.
  n.AddComponent<MeshRenderer>(box, paint);
  EXPECT_FALSE(rs().IsOpen());
  EXPECT_FALSE(rs().RenderFrame());
  EXPECT_FALSE(rs().SaveScreenshot(PARKHAND_BINARY_DIR "/never.png"));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Screenshot: there is no window to take it from"));
}

}  // namespace
}  // namespace ph
