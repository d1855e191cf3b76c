// Real window, real GL: run under xvfb-run (scripts/test does) or with a display.
#include <SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/figure_shape.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace ph {
namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kOut = PARKHAND_BINARY_DIR "/test-output/render";

struct Rgb {
  int r, g, b;
};

// Mean colour of a 5 x 5 patch around the screen pixel of a world point.
Rgb At(const Image& img, const Camera& cam, const glm::vec3& world) {
  const glm::vec3 s = cam.WorldToScreenPoint(world);
  const int cx = static_cast<int>(s.x);
  const int cy = img.height - 1 - static_cast<int>(s.y);  // screen y runs up, image rows down
  Rgb sum{0, 0, 0};
  int n = 0;
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const glm::u8vec4 p = img.Pixel(x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++n;
    }
  if (n == 0) return {-1, -1, -1};
  return {sum.r / n, sum.g / n, sum.b / n};
}

std::string Str(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings settings;
    settings.title = "Parkhand render test";
    settings.vsync = false;
    ASSERT_TRUE(rs.Open(settings)) << "no window: run under xvfb-run";
  }
  // Debug builds log every GL error a frame leaves behind.
  void TearDown() override {
    for (const LogLine& l : logs.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  }

  // A grey lawn, a red box to the left and a blue ball to the right, each with its blob
  // shadow, seen from above at an angle as the park is.
  void BuildScene() {
    auto ground = Material::Create({0.80f, 0.80f, 0.78f, 1}, "ground");
    Node& plane = engine.CreateNode("ground");
    plane.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Plane({30, 30}, 1)), ground);

    Node& box = engine.CreateNode("red box");
    box.SetPosition({-2.2f, 0.75f, 0});
    box.SetEulerAngles({0, 25, 0});
    box.AddComponent<MeshRenderer>(Mesh::Create(MeshData::RoundedBox({1.5f, 1.5f, 1.5f}, 0.15f, 3)),
                                   Material::Create({0.86f, 0.20f, 0.18f, 1}, "red"));

    Node& ball = engine.CreateNode("blue ball");
    ball.SetPosition({2.2f, 0.9f, 0});
    ball.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Sphere(0.9f, 32, 20)),
                                    Material::Create({0.20f, 0.42f, 0.90f, 1}, "blue"));

    // Nudged the way the sun throws them.
    for (auto [name, pos, size] : {std::tuple{"box shadow", glm::vec3(-1.95f, 0.01f, 0.3f), 2.6f},
                                   std::tuple{"ball shadow", glm::vec3(2.45f, 0.01f, 0.3f), 2.4f},
                                   std::tuple{"lone shadow", glm::vec3(0, 0.01f, -2.5f), 1.6f}}) {
      Node& s = engine.CreateNode(name);
      s.SetPosition(pos);
      s.AddComponent<SpriteRenderer>(glm::vec4(0.05f, 0.08f, 0.12f, 0.45f), glm::vec2(size));
    }

    Node& camNode = engine.CreateNode("camera");
    camNode.SetPosition({0, 8, -9});
    camNode.LookAt({0, 0.5f, 0});
    camera = &camNode.AddComponent<Camera>();
  }

  LogCapture logs;
  Engine engine;
  RenderSystem& rs = engine.System<RenderSystem>();
  Camera* camera = nullptr;
};

TEST_F(WindowTest, OpensAnOpenGL33CoreContextOfTheRequestedSize) {
  Window& w = *rs.GetWindow();
  EXPECT_EQ(w.DrawableSize(), glm::ivec2(1280, 720));
  EXPECT_EQ(Screen::Size(), glm::ivec2(1280, 720));
  GLint major = 0, minor = 0, profile = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_GE(major * 10 + minor, 33) << w.GlVersion();
  EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT) << w.GlVersion();
  EXPECT_FALSE(w.IsFullscreen());
  // Pointer positions come from the top-left; screen points from the bottom-left.
  EXPECT_EQ(w.ToScreenPoint({100, 20}), glm::vec2(100, 700));
}

TEST_F(WindowTest, ScreenshotShowsTheRedBoxLeftAndTheBlueBallRightOnGreyGround) {
  BuildScene();
  engine.Step(kFrame);
  const std::string file = kOut + "/scene.png";
  ASSERT_TRUE(rs.SaveScreenshot(file));
  const auto img = ReadPng(file);
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 1280);
  ASSERT_EQ(img->height, 720);

  const glm::vec3 boxPos(-2.2f, 0.75f, 0), ballPos(2.2f, 0.9f, 0);
  EXPECT_LT(camera->WorldToScreenPoint(boxPos).x, 560);
  EXPECT_GT(camera->WorldToScreenPoint(ballPos).x, 720);

  const Rgb red = At(*img, *camera, boxPos);
  EXPECT_GT(red.r, red.g + 70) << Str(red);
  EXPECT_GT(red.r, red.b + 70) << Str(red);
  const Rgb blue = At(*img, *camera, ballPos);
  EXPECT_GT(blue.b, blue.r + 70) << Str(blue);
  EXPECT_GT(blue.b, blue.g + 30) << Str(blue);
  const Rgb ground = At(*img, *camera, {0, 0, 3});
  EXPECT_LT(std::abs(ground.r - ground.g), 25) << Str(ground);
  EXPECT_LT(std::abs(ground.g - ground.b), 25) << Str(ground);
  EXPECT_GT(ground.g, 90) << Str(ground);
  EXPECT_LT(ground.g, 235) << Str(ground);
  // The blob shadow darkens the ground it lies on, most in its middle.
  const Rgb shadow = At(*img, *camera, {0, 0, -2.5f});
  const Rgb rim = At(*img, *camera, {0.6f, 0, -2.5f});
  const Rgb beside = At(*img, *camera, {1.2f, 0, -2.5f});
  EXPECT_LT(shadow.g, beside.g - 25) << Str(shadow) << " vs " << Str(beside);
  EXPECT_LT(shadow.g, rim.g) << Str(shadow) << " vs " << Str(rim);
  EXPECT_LT(rim.g, beside.g) << Str(rim) << " vs " << Str(beside);
}

TEST_F(WindowTest, ManyFiguresOfOneMeshDrawInOneCallWithTheirOwnColours) {
  BuildScene();
  auto mesh = Mesh::Create(MeshData::Capsule(0.18f, 0.8f, 12, 3));
  auto shared = Material::Create({0.95f, 0.75f, 0.2f, 1}, "coat");
  MeshRenderer* odd = nullptr;
  for (int i = 0; i < 200; ++i) {
    Node& n = engine.CreateNode("figure");
    n.SetPosition({-7 + (i % 20) * 0.7f, 0.4f, 3 + (i / 20) * 0.7f});
    auto& r = n.AddComponent<MeshRenderer>(mesh, shared);
    if (i == 45) odd = &r;
  }
  odd->MakeMaterialsUnique()[0]->SetColor({0.1f, 0.8f, 0.3f, 1});
  engine.Step(kFrame);
  const FrameStats& st = rs.Stats();
  // Ground, box, ball, the figures: four meshes; one call more for all the shadows.
  EXPECT_EQ(st.drawCalls, 5);
  EXPECT_EQ(st.meshInstances, 203);
  EXPECT_EQ(st.sprites, 3);

  const Image img = rs.CaptureFrame();
  const Rgb green = At(img, *camera, odd->GetNode().Position());
  const Rgb yellow = At(img, *camera, odd->GetNode().Position() + glm::vec3(0.7f, 0, 0));
  EXPECT_GT(green.g, green.r + 50) << Str(green);
  EXPECT_GT(yellow.r, yellow.b + 80) << Str(yellow);
  EXPECT_EQ(shared->Color(), glm::vec4(0.95f, 0.75f, 0.2f, 1));
}

TEST_F(WindowTest, FadedMaterialsBlendAndInvisibleOnesDrawNothing) {
  BuildScene();
  auto ball = engine.ActiveScene().Find("blue ball")->GetComponent<MeshRenderer>();
  auto box = engine.ActiveScene().Find("red box")->GetComponent<MeshRenderer>();
  engine.Step(kFrame);
  const Image before = rs.CaptureFrame();
  const glm::vec3 ballPos(2.2f, 0.9f, 0);
  const Rgb opaque = At(before, *camera, ballPos);

  ball->MakeMaterialsUnique()[0]->SetAlpha(0.5f);
  box->MakeMaterialsUnique()[0]->SetAlpha(0.0f);
  const Image after = rs.CaptureFrame();
  const Rgb half = At(after, *camera, ballPos);
  const Rgb gone = At(after, *camera, {-2.2f, 0.75f, 0});
  // Half the ball's blue over the shadowed grey ground.
  EXPECT_LT(half.b, opaque.b) << Str(half);
  EXPECT_GT(half.r, opaque.r + 15) << Str(half);
  EXPECT_GT(half.b, half.r) << Str(half);
  EXPECT_LT(std::abs(gone.r - gone.g), 25) << "box still visible: " << Str(gone);
}

// Ground marks lie level with the paving they mark. Made before the paving (so drawn first
// were it not for their layer), a red mark and a blue mark of a higher layer over it still
// show everywhere on it, and a white post standing on them still hides them behind it.
TEST_F(WindowTest, GroundMarksShowOverThePavingTheyLieLevelWithAndUnderWhatStandsOnThem) {
  auto red = Material::Create({0.9f, 0.1f, 0.1f, 1}, "mark", Shading::Unlit);
  red->SetDecalLayer(1);
  auto blue = Material::Create({0.1f, 0.2f, 0.9f, 1}, "dot", Shading::Unlit);
  blue->SetDecalLayer(2);
  // Beyond the scene's box, ball and their shadows.
  const glm::vec3 at(0, 0, 5);
  Node& dot = engine.CreateNode("dot");
  dot.SetPosition(at);
  dot.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Plane({1, 1}, 3)), blue);
  Node& mark = engine.CreateNode("mark");
  mark.SetPosition(at);
  mark.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Plane({4, 4}, 7)), red);
  BuildScene();  // the paving: a plane at y = 0, as the marks are
  Node& post = engine.CreateNode("post");
  post.SetPosition(at + glm::vec3(1.4f, 0.6f, -1.4f));
  post.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Box({0.3f, 1.2f, 0.3f})),
                                  Material::Create({1, 1, 1, 1}, "post", Shading::Unlit));
  engine.Step(kFrame);
  const Image img = rs.CaptureFrame();
  int looked = 0;
  for (float x = -1.5f; x <= 1.5f; x += 0.25f)
    for (float z = -1.5f; z <= 1.5f; z += 0.25f) {
      const Rgb c = At(img, *camera, at + glm::vec3(x, 0, z));
      const float fromDot = std::max(std::abs(x), std::abs(z));
      const bool onDot = fromDot < 0.3f;
      const bool behindPost = std::abs(x - 1.4f) < 0.35f && z > -1.6f && z < 0.9f;
      if (behindPost || (fromDot >= 0.3f && fromDot < 0.7f)) continue;
      ++looked;
      if (onDot)
        EXPECT_GT(c.b, c.r + 100) << x << "," << z << ": " << Str(c);
      else
        EXPECT_GT(c.r, c.g + 100) << x << "," << z << ": " << Str(c);
    }
  EXPECT_GT(looked, 100);
  const Rgb onPost = At(img, *camera, at + glm::vec3(1.4f, 0.6f, -1.55f));
  EXPECT_GT(onPost.g, 200) << "the mark shows through the post: " << Str(onPost);
  EXPECT_EQ(Renderer::DecalDepthOf(0).factor, 0.0f);
  EXPECT_EQ(Renderer::DecalDepthOf(0).units, 0.0f);
  for (uint8_t layer = 1; layer < 4; ++layer) {
    EXPECT_LT(Renderer::DecalDepthOf(layer).factor, Renderer::DecalDepthOf(layer - 1).factor);
    EXPECT_LT(Renderer::DecalDepthOf(layer).units, Renderer::DecalDepthOf(layer - 1).units);
  }
}

TEST_F(WindowTest, ParticleBurstShowsAndFades) {
  BuildScene();
  Node& fxNode = engine.CreateNode("fx");
  fxNode.SetPosition({0, 1, -1});
  auto& fx = fxNode.AddComponent<ParticleSystem>();
  fx.Settings().count = 30;
  fx.Settings().startSize = 0.4f;
  fx.Play();
  engine.Step(kFrame);
  EXPECT_EQ(rs.Stats().particles, 30);
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_EQ(rs.Stats().particles, 0);
}

TEST_F(WindowTest, EventsReachTheListenersAndF11AndCloseAreHandled) {
  Window& w = *rs.GetWindow();
  int keys = 0;
  const int id = w.AddEventListener([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = SDL_GetWindowID(w.Native());
  key.key.keysym.sym = SDLK_F11;
  key.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&key);
  engine.Step(kFrame);
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(std::any_of(w.Events().begin(), w.Events().end(),
                          [](const SDL_Event& e) { return e.type == SDL_KEYDOWN; }));
  EXPECT_TRUE(w.IsFullscreen());
  SDL_PushEvent(&key);
  engine.Step(kFrame);
  EXPECT_FALSE(w.IsFullscreen());

  w.RemoveEventListener(id);
  SDL_PushEvent(&key);
  engine.Step(kFrame);
  EXPECT_EQ(keys, 2);
  w.SetFullscreen(false);

  EXPECT_FALSE(w.CloseRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Step(kFrame);
  EXPECT_TRUE(w.CloseRequested());
}

TEST_F(WindowTest, ResizedWindowRendersAtItsNewSize) {
  BuildScene();
  SDL_SetWindowSize(rs.GetWindow()->Native(), 800, 600);
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  ASSERT_EQ(Screen::Size(), glm::ivec2(800, 600));
  const Image img = rs.CaptureFrame();
  EXPECT_EQ(img.width, 800);
  EXPECT_EQ(img.height, 600);
  const Rgb red = At(img, *camera, {-2.2f, 0.75f, 0});
  EXPECT_GT(red.r, red.g + 70) << Str(red);
}

TEST_F(WindowTest, CanvasOverlayDrawsQuadsInScreenPixelsWithTexturesTheRightWayUp) {
  BuildScene();
  // Top row red, green; bottom row blue, white.
  Image checker{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  auto tex = Texture::Create(checker, TextureFilter::Pixel, "checker");
  rs.AddOverlay([&](glm::ivec2 size) {
    EXPECT_EQ(size, glm::ivec2(1280, 720));
    rs.Canvas()->DrawRect({100, 100, 200, 100}, {1, 0, 1, 1});
    rs.Canvas()->DrawRect({400, 100, 200, 200}, {1, 1, 1, 1}, tex.get());
  });
  engine.Step(kFrame);
  EXPECT_EQ(rs.Canvas()->DrawCalls(), 2);
  const Image img = rs.CaptureFrame();
  auto px = [&](int x, int y) { return img.Pixel(x, img.height - 1 - y); };  // from the bottom
  EXPECT_EQ(px(200, 150), glm::u8vec4(255, 0, 255, 255));
  EXPECT_EQ(px(450, 250), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(px(550, 250), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(px(450, 150), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(px(550, 150), glm::u8vec4(255, 255, 255, 255));
  // Just outside the rectangle the scene shows through.
  EXPECT_NE(px(200, 95), glm::u8vec4(255, 0, 255, 255));
}

TEST_F(WindowTest, AMeshSmallOnScreenIsDrawnWithItsCoarserStandInAndATinyOneNotAtAll) {
  BuildScene();
  engine.Step(kFrame);
  const int64_t sceneTriangles = rs.Stats().triangles;  // the scene without the ball

  // A 1,200-triangle ball, 96 triangles below 40 pixels across, nothing below 4.
  auto ball = Mesh::Create(MeshData::Sphere(0.5f, 30, 21), "ball");
  ball->AddLod(Mesh::Create(MeshData::Sphere(0.5f, 8, 6), "coarse ball"), 40);
  ball->AddLod(Mesh::Create(MeshData{}, "no ball"), 4);
  const auto fine = static_cast<int64_t>(ball->Data().TriangleCount());
  const auto coarse = static_cast<int64_t>(ball->ForScreenSize(40).Data().TriangleCount());
  ASSERT_GT(fine, 10 * coarse);
  Node& n = engine.CreateNode("ball");
  n.AddComponent<MeshRenderer>(ball, Material::Create({0.95f, 0.85f, 0.1f, 1}, "yellow"));

  struct Case {
    glm::vec3 at;
    float scale;
    int64_t triangles;  // the ball's
    int coarseParts;
  } cases[] = {
      {{0, 1, 0}, 1.0f, fine, 0},        // about 110 pixels across
      {{0, 1, 0}, 0.3f, coarse, 1},      // its scale counts: about 33
      {{0, 0.5f, 20}, 1.0f, coarse, 1},  // far back: about 21
      {{0, 0.5f, 20}, 0.15f, 0, 0},      // a few pixels: not drawn
  };
  for (const Case& c : cases) {
    n.SetPosition(c.at);
    n.SetLocalScale(glm::vec3(c.scale));
    engine.Step(kFrame);
    EXPECT_EQ(rs.Stats().triangles - sceneTriangles, c.triangles)
        << "at z " << c.at.z << " scale " << c.scale;
    EXPECT_EQ(rs.Stats().coarseInstances, c.coarseParts) << "at z " << c.at.z;
  }
  // The stand-in draws in the material's colour, as the mesh does.
  n.SetLocalScale(glm::vec3(1));
  const Image img = rs.CaptureFrame();
  const Rgb far = At(img, *camera, {0, 0.5f, 20});
  EXPECT_GT(far.r, far.b + 60) << Str(far);
}

// A figure's arm and hand as one mesh: many of them are one call, each part in its own
// material's colour; where the second material cannot share the first one's call (it is see-
// through), each part is drawn in its own call, still in its own colour.
TEST_F(WindowTest, ATwoToneMeshDrawsBothPartsInOneCallEachInItsOwnColour) {
  BuildScene();
  engine.Step(kFrame);
  const int sceneCalls = rs.Stats().drawCalls;
  const glm::vec3 handAt(0, -0.8f, 0);
  auto arm = Mesh::TwoTone(MeshData::Box({0.5f, 0.8f, 0.5f}), MeshData::Sphere(0.3f, 12, 8),
                           glm::translate(glm::mat4(1.0f), handAt), "arm");
  ASSERT_TRUE(arm->IsTwoTone());
  auto sleeve = Material::Create({0.90f, 0.15f, 0.15f, 1}, "sleeve");
  auto skin = Material::Create({0.15f, 0.30f, 0.95f, 1}, "skin");
  std::vector<Node*> arms;
  for (int i = 0; i < 40; ++i) {
    Node& n = engine.CreateNode("arm");
    n.SetPosition({-6 + (i % 10) * 1.3f, 1.2f, 3 + (i / 10) * 1.5f});
    n.AddComponent<MeshRenderer>(arm, std::vector<std::shared_ptr<Material>>{sleeve, skin});
    arms.push_back(&n);
  }
  for (float skinAlpha : {1.0f, 0.6f}) {
    skin->SetColor({0.15f, 0.30f, 0.95f, skinAlpha});
    engine.Step(kFrame);
    const int calls = rs.Stats().drawCalls - sceneCalls;
    EXPECT_EQ(rs.Stats().meshInstances, 3 + (skinAlpha == 1.0f ? 40 : 80)) << skinAlpha;
    // The see-through hands go in the transparent pass, far to near: about one call a row.
    if (skinAlpha == 1.0f)
      EXPECT_EQ(calls, 1);
    else
      EXPECT_GE(calls, 2);
    const Image img = rs.CaptureFrame();
    const Node& probe = *arms[4];  // the front row: nothing stands before its hands
    const Rgb sleeveSeen = At(img, *camera, probe.Position() + glm::vec3(0, 0.3f, 0));
    const Rgb handSeen = At(img, *camera, probe.Position() + handAt);
    EXPECT_GT(sleeveSeen.r, sleeveSeen.b + 60) << skinAlpha << " " << Str(sleeveSeen);
    EXPECT_GT(handSeen.b, handSeen.r + 40) << skinAlpha << " " << Str(handSeen);
  }
}

// A figure of a red body on joint 0 and a blue arm on joint 1, turned out to the side. Whole
// (one instance a figure) or by its parts, it must look the same, and the whole one must follow
// its joints as they move.
TEST_F(WindowTest, ASmallFigureIsDrawnWholeInOneCallWhereItsPartsWouldBe) {
  BuildScene();
  engine.Step(kFrame);
  const int sceneCalls = rs.Stats().drawCalls, sceneInstances = rs.Stats().meshInstances;
  auto bodyMesh = Mesh::Create(MeshData::Box({0.5f, 0.8f, 0.3f}), "body");
  auto armMesh = Mesh::Create(MeshData::Box({0.16f, 0.6f, 0.16f}), "arm");
  auto red = Material::Create({0.90f, 0.15f, 0.15f, 1}, "red");
  auto blue = Material::Create({0.15f, 0.30f, 0.95f, 1}, "blue");
  const glm::vec3 shoulder(0.25f, 0.3f, 0), armAt(0, -0.3f, 0);
  std::vector<glm::mat4> jointsAt{glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), shoulder)};
  std::vector<FigurePart> parts{{0, glm::mat4(1.0f), bodyMesh, {0}},
                                {1, glm::translate(glm::mat4(1.0f), armAt), armMesh, {1}}};
  auto whole = std::make_shared<FigureShape>(parts, jointsAt, 2, 1e4f, "figure");
  auto never = std::make_shared<FigureShape>(parts, jointsAt, 2, 0.0f, "figure");

  struct Figure {
    Node* root;
    Node* arm;
  };
  std::vector<Figure> figures;
  for (int i = 0; i < 30; ++i) {
    Node& root = engine.CreateNode("figure");
    root.SetPosition({-5 + (i % 10) * 1.1f, 1.0f, 2 + (i / 10) * 1.6f});
    Node& body = root.CreateChild("body");
    body.AddComponent<MeshRenderer>(bodyMesh, red);
    Node& arm = root.CreateChild("shoulder");
    arm.SetLocalPosition(shoulder);
    Node& armPart = arm.CreateChild("arm");
    armPart.SetLocalPosition(armAt);
    armPart.AddComponent<MeshRenderer>(armMesh, blue);
    figures.push_back({&root, &arm});
  }
  const Figure& probe = figures[4];  // the front row: nothing stands before it
  const auto armCentre = [&] { return glm::vec3(probe.arm->LocalToWorld() * glm::vec4(armAt, 1)); };
  const auto expectLook = [&](const std::string& what) {
    const Image img = rs.CaptureFrame();
    const Rgb bodySeen = At(img, *camera, probe.root->Position() + glm::vec3(-0.1f, 0, 0));
    const Rgb armSeen = At(img, *camera, armCentre());
    EXPECT_GT(bodySeen.r, bodySeen.b + 60) << what << " " << Str(bodySeen);
    EXPECT_GT(armSeen.b, armSeen.r + 40) << what << " " << Str(armSeen);
  };

  for (const auto& [shape, drawnWhole] : {std::pair{never, false}, std::pair{whole, true}}) {
    std::vector<FigureRenderer*> renderers;
    for (const Figure& f : figures) {
      f.arm->SetLocalEulerAngles({0, 0, 70});  // out to the right
      renderers.push_back(&f.root->AddComponent<FigureRenderer>(
          shape, std::vector<Ref<Node>>{Ref<Node>(f.root), Ref<Node>(f.arm)},
          std::vector<std::shared_ptr<Material>>{red, blue},
          std::vector<Ref<MeshRenderer>>{f.root->Children()[0]->GetComponent<MeshRenderer>(),
                                         f.arm->Children()[0]->GetComponent<MeshRenderer>()}));
    }
    engine.Step(kFrame);
    const std::string what = drawnWhole ? "whole" : "by parts";
    EXPECT_EQ(rs.Stats().drawCalls - sceneCalls, drawnWhole ? 1 : 2) << what;
    EXPECT_EQ(rs.Stats().meshInstances - sceneInstances, drawnWhole ? 30 : 60) << what;
    EXPECT_EQ(renderers[0]->DrawnWhole(), drawnWhole);
    expectLook(what + ", arm out");
    for (const Figure& f : figures) f.arm->SetLocalEulerAngles({0, 0, 160});  // raised
    engine.Step(kFrame);
    expectLook(what + ", arm raised");

    // A see-through colour is left to the parts (they sort with the transparent pass).
    blue->SetAlpha(0.5f);
    engine.Step(kFrame);
    EXPECT_EQ(rs.Stats().meshInstances - sceneInstances, 60) << what;
    blue->SetAlpha(1.0f);
    for (FigureRenderer* r : renderers) engine.Destroy(*r);
    engine.FlushDestroyed();
    engine.Step(kFrame);
    // Without their figure the parts draw again.
    EXPECT_EQ(rs.Stats().meshInstances - sceneInstances, 60) << what;
  }
}

TEST(WindowSettingsTest, MultisamplingIsOffByDefaultOnASoftwareRasteriserOnly) {
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                           "Google SwiftShader"})
    EXPECT_TRUE(IsSoftwareRasterizer(name)) << name;
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600", ""})
    EXPECT_FALSE(IsSoftwareRasterizer(name)) << name;

  for (int asked : {WindowSettings::kMsaaAuto, 4}) {
    Engine engine;
    RenderSystem& rs = engine.System<RenderSystem>();
    WindowSettings settings;
    settings.msaaSamples = asked;
    ASSERT_TRUE(rs.Open(settings));
    const Window& w = *rs.GetWindow();
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, w.MsaaSamples()) << w.GlRenderer();
    if (asked == WindowSettings::kMsaaAuto)
      EXPECT_EQ(w.MsaaSamples(), IsSoftwareRasterizer(w.GlRenderer()) ? 0 : 4) << w.GlRenderer();
    else
      EXPECT_EQ(w.MsaaSamples(), 4) << "this display gives multisampling when asked";
  }
}

// EGL without any display server: what a build machine without X has.
TEST(OffscreenWindow, RendersThroughEglWithoutADisplay) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    Engine engine;
    RenderSystem& rs = engine.System<RenderSystem>();
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    ASSERT_TRUE(rs.Open(settings));
    EXPECT_EQ(rs.GetWindow()->VideoDriver(), "offscreen");
    Node& camNode = engine.CreateNode("camera");
    camNode.SetPosition({0, 0, -4});
    Camera& cam = camNode.AddComponent<Camera>();
    cam.SetBackgroundColor({0, 0, 0, 1});
    Node& box = engine.CreateNode("box");
    box.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Box()),
                                   Material::Create({1, 0, 0, 1}, "red", Shading::Unlit));
    engine.Step(kFrame);
    const Image img = rs.CaptureFrame();
    ASSERT_EQ(img.width, 320);
    const glm::u8vec4 middle = img.Pixel(160, 120);
    const glm::u8vec4 corner = img.Pixel(5, 5);
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 40);
    EXPECT_LT(corner.r, 40);
  }
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace ph
