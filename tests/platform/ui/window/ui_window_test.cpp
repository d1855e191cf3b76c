// Real window, real GL: run under xvfb-run (scripts/test does) or with a display.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace ph::ui {
namespace {

const std::string kOut = PARKHAND_BINARY_DIR "/test-output/ui";

// Counts pixels of a screen rectangle (bottom-left origin) that pass `pred`.
template <class Pred>
int Count(const ph::Image& img, const Rect& r, Pred pred) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      if (x >= 0 && y >= 0 && x < img.width && y < img.height &&
          pred(img.Pixel(x, img.height - 1 - y)))
        ++n;
  return n;
}

bool White(glm::u8vec4 p) {
  return p.r > 220 && p.g > 220 && p.b > 220;
}
bool Dark(glm::u8vec4 p) {
  return p.r < 60 && p.g < 60 && p.b < 70;
}
bool Red(glm::u8vec4 p) {
  return p.r > p.g + 70 && p.r > p.b + 70;
}
bool Gold(glm::u8vec4 p) {
  return p.r > 200 && p.g > 140 && p.b < 90;
}

TEST(UiWindow, CountOverTheSceneShowsWhiteBoldTextOnADarkPanelBesideTheRedBox) {
  LogCapture logs;
  Engine engine;
  RenderSystem& rs = engine.System<RenderSystem>();
  WindowSettings settings;
  settings.title = "Parkhand UI test";
  settings.vsync = false;
  ASSERT_TRUE(rs.Open(settings)) << "no window: run under xvfb-run";

  // The scene: a red box left of centre on a pale ground.
  Node& ground = engine.CreateNode("ground");
  ground.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Plane({30, 30}, 1)),
                                    Material::Create({0.80f, 0.80f, 0.78f, 1}, "ground"));
  Node& box = engine.CreateNode("box");
  box.SetPosition({-2.5f, 0.75f, 0});
  box.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Box({1.5f, 1.5f, 1.5f})),
                                 Material::Create({0.86f, 0.20f, 0.18f, 1}, "red"));
  Node& camNode = engine.CreateNode("camera");
  camNode.SetPosition({0, 8, -9});
  camNode.LookAt({0, 0.5f, 0});
  Camera& camera = camNode.AddComponent<Camera>();

  // The HUD: a dark panel in the top-right with "3/10" and a coin beside it.
  Canvas& hud = Canvas::Create(engine, "HUD");  // 1920 x 1080 reference: scale 2/3
  auto& panel = CreateElement(hud.GetNode(), "panel").Place({1, 1}, {1, 1}, {-60, -60}, {600, 240});
  panel.GetNode().AddComponent<Image>(glm::vec4(0.08f, 0.09f, 0.12f, 0.9f));
  auto& count = CreateElement(panel.GetNode(), "count").Stretch();
  count.SetAnchors({0.3f, 0}, {1, 1});
  auto& text = count.GetNode().AddComponent<Text>("3/10", 150);
  text.SetBold(true);
  count.GetNode().AddComponent<ShadowEffect>(glm::vec4(0, 0, 0, 0.6f), glm::vec2(4, -6));
  auto& coin =
      CreateElement(panel.GetNode(), "coin").Place({0, 0.5f}, {0, 0.5f}, {20, 0}, {140, 140});
  coin.GetNode().AddComponent<Image>(Icons::Get("coin"));

  engine.Step(1.0 / 60);
  std::filesystem::create_directories(kOut);
  const std::string file = kOut + "/hud.png";
  ASSERT_TRUE(rs.SaveScreenshot(file));
  const auto img = ReadPng(file);
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 1280);

  // The panel is 400 x 160 pixels, 40 in from the top-right corner.
  const Rect p = panel.ScreenRect();
  EXPECT_NEAR(p.x, 1280 - 40 - 400, 0.5f);
  EXPECT_NEAR(p.y, 720 - 40 - 160, 0.5f);
  EXPECT_GT(engine.System<UiSystem>().LastQuadCount(), 5);

  // Text: a good share of white inside the text's extent, none outside the panel's glyph area.
  const glm::vec2 size = text.PreferredSize() * hud.ScaleFactor();
  const Rect c = count.ScreenRect();
  const Rect glyphs{c.x + (c.width - size.x) / 2, c.y + (c.height - size.y) / 2, size.x, size.y};
  const int white = Count(*img, glyphs, White);
  const int area = static_cast<int>(glyphs.width * glyphs.height);
  EXPECT_GT(white, area / 10) << white << " of " << area;
  EXPECT_LT(white, area / 2);
  // The panel around the text stays dark; the scene shows outside it.
  const Rect strip{p.x + 4, p.y + 4, p.width - 8, 10};
  EXPECT_GT(Count(*img, strip, Dark), strip.width * strip.height * 0.9f);
  EXPECT_GT(Count(*img, coin.ScreenRect(), Gold), 1000);

  const glm::vec3 s = camera.WorldToScreenPoint(box.Position());
  const Rect boxPatch{s.x - 3, s.y - 3, 6, 6};
  EXPECT_EQ(Count(*img, boxPatch, Red), 36);
  EXPECT_EQ(Count(*img, {p.x - 30, p.y - 30, 20, 20}, Dark), 0);

  for (const LogLine& l : logs.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace ph::ui
