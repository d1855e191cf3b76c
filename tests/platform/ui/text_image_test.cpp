/*
 * Tests what texts, images and icons hand on for drawing. A painter that only records takes the
 * place of a real one, so corners and colours can be compared as numbers. The fixture's screen has
 * the same size as its canvas reference, 1920 x 1080, so canvas units and the recorded positions
 * agree one to one. Text measures, fill shapes and icon pixels are also read straight from their
 * objects, without painting. Each LogCapture is created just before a call that must fail, so the
 * one line it expects belongs to that call.
 */
#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_test_util.h"

namespace ph::ui {
namespace {

// The arguments of one Quad call. Corners and colour are copies; the texture stays a borrowed
// pointer.
struct RecordedQuad {
  std::array<glm::vec2, 4> corners;
  glm::vec4 color;
  const Texture* texture;
};

// Appends in call order, so an index into quads is also the paint order: quads[0] lies beneath
// quads[1]. The Rect argument is dropped and plays no part in these tests.
class RecordingPainter : public UiPainter {
 public:
  void Quad(const std::array<glm::vec2, 4>& c, const glm::vec4& color, const Texture* t,
            const Rect&) override {
    quads.push_back({c, color, t});
  }
  std::vector<RecordedQuad> quads;
};

TEST(Font, DejaVuLoadsAndMeasuresText) {
  auto regular = Font::Default(false);
  auto bold = Font::Default(true);
  ASSERT_TRUE(regular && bold) << "fonts-dejavu-core is not installed";
  const float w3 = regular->MeasureLine("3/10", 40);
  EXPECT_GT(w3, 40);  // four glyphs of a 40-unit font: wider than one em
  EXPECT_LT(w3, 160);
  EXPECT_GT(regular->MeasureLine("3/100", 40), w3);
  EXPECT_NEAR(regular->MeasureLine("3/10", 80), 2 * w3, 0.01f);  // linear in size
  EXPECT_GT(bold->MeasureLine("3/10", 40), w3);                  // bold runs wider
  // Widths add up when a string is cut in two; the half unit leaves room for a small difference at
  // the cut.
  EXPECT_NEAR(regular->MeasureLine("1.5K", 20),
              regular->MeasureLine("1.", 20) + regular->MeasureLine("5K", 20), 0.5f);

  Text two("12", 30), multi("12\n123456", 30);
  // The longest line sets the width and the number of lines sets the height: six digits outrun
  // two, and two lines stand twice as tall as one.
  EXPECT_GT(multi.PreferredSize().x, two.PreferredSize().x);
  EXPECT_NEAR(multi.PreferredSize().y, 2 * two.PreferredSize().y, 0.01f);

  LogCapture logs;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  ASSERT_EQ(logs.Lines().size(), 1u);
}

TEST(Text, DrawsOneQuadPerVisibleGlyphInsideItsAlignment) {
  UiFixture f({1920, 1080});
  // The element covers x from 100 to 500 and y from 100 to 200, the bounds that the checks below
  // use.
  auto& rt = CreateElement(f.Root(), "count").Place({0, 0}, {0, 0}, {100, 100}, {400, 100});
  // In UTF-8 the é takes two bytes but must come out as one glyph, so the six characters give five
  // quads and one gap.
  auto& text = rt.GetNode().AddComponent<Text>("3/10 é", 48);
  text.SetBold(true);
  for (TextAnchor a : {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight}) {
    text.SetAlignment(a);
    // A new painter for each alignment, or the quads of the earlier passes would add to the count
    // and widen the extent.
    RecordingPainter p;
    f.engine.System<UiSystem>().Paint(p);
    ASSERT_EQ(p.quads.size(), 5u);  // the space draws nothing
    // Starting values far outside the screen, so the first corner replaces all four.
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& q : p.quads)
      for (const glm::vec2& c : q.corners) {
        lo = std::min(lo, c.x);
        hi = std::max(hi, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
      }
    const float width = text.PreferredSize().x;
    // Where the text should start: a width of 120 would give 100, 300 - 60 = 240 or 500 - 120 =
    // 380.
    const float left = a == TextAnchor::MiddleLeft     ? 100
                       : a == TextAnchor::MiddleCenter ? 300 - width / 2
                                                       : 500 - width;
    EXPECT_NEAR(lo, left, 6);  // glyphs stand a little inside their advance
    EXPECT_NEAR(hi, left + width, 6);
    EXPECT_GT(bottom, 100);
    EXPECT_LT(top, 200);
  }
}

TEST(Image, FillsShadowsAndGroupAlphaReachTheQuads) {
  UiFixture f({1920, 1080});
  auto& rt = CreateElement(f.Root(), "bar").Place({0, 0}, {0, 0}, {100, 100}, {400, 40});
  auto& img = rt.GetNode().AddComponent<Image>(glm::vec4(0, 1, 0, 0.8f));
  img.SetFillMethod(FillMethod::Horizontal);
  img.SetFillAmount(0.25f);
  rt.GetNode().AddComponent<ShadowEffect>(glm::vec4(0, 0, 0, 0.5f), glm::vec2(3, -5));
  rt.GetNode().AddComponent<CanvasGroup>(0.5f);

  RecordingPainter p;
  f.engine.System<UiSystem>().Paint(p);
  ASSERT_EQ(p.quads.size(), 2u);
  // The shadow first, beneath, shifted; its alpha follows the image's and the group's.
  EXPECT_NEAR(p.quads[0].corners[0].x, 103, 1e-3f);
  EXPECT_NEAR(p.quads[0].corners[0].y, 95, 1e-3f);
  EXPECT_NEAR(p.quads[0].color.a, 0.5f * 0.8f * 0.5f, 1e-5f);
  // Corners 0 and 1 are the two ends of a horizontal edge: a quarter of 400 is 100.
  EXPECT_NEAR(p.quads[1].corners[1].x - p.quads[1].corners[0].x, 100, 1e-3f);
  // The image's own 0.8 times the group's 0.5.
  EXPECT_NEAR(p.quads[1].color.a, 0.4f, 1e-5f);

  img.SetFillOrigin(FillOrigin::Right);
  EXPECT_NEAR(img.VisibleParts()[0].x, 300, 1e-3f);  // local: the right quarter
  img.SetFillMethod(FillMethod::Radial360);
  // The parts are rectangles, so a radial edge may only be approximated: 4000 of the 16000 square
  // units, give or take 320. Summing works only while no two parts overlap.
  float area = 0;
  for (const Rect& r : img.VisibleParts()) area += r.width * r.height;
  EXPECT_NEAR(area, 400 * 40 * 0.25f, 400 * 40 * 0.02f);
}

TEST(Icons, EveryIconIsDrawnAndCached) {
  for (const std::string& name : Icons::Names()) {
    SpritePtr s = Icons::Get(name);
    ASSERT_TRUE(s) << name;
    // Compares pointers: the second Get must return the very same sprite, not an equal one.
    EXPECT_EQ(s, Icons::Get(name));
    // Qualified because plain Image means the UI component in this namespace; this one holds
    // pixels.
    const ph::Image& img = s->texture->Pixels();
    int opaque = 0, clear = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const int a = img.Pixel(x, y).a;
        // Each comparison adds 0 or 1. Alphas from 1 to 200 count on neither side, so soft edges
        // do not matter.
        opaque += a > 200;
        clear += a == 0;
      }
    const int total = img.width * img.height;
    EXPECT_GT(opaque, total / 10) << name;  // a shape, on a see-through ground
    EXPECT_GT(clear, total / 5) << name;
  }
  // The on and off pictures differ.
  EXPECT_NE(Icons::Get("speaker_on")->texture->Pixels().rgba,
            Icons::Get("speaker_off")->texture->Pixels().rgba);
  EXPECT_NE(Icons::Get("vibration_on")->texture->Pixels().rgba,
            Icons::Get("vibration_off")->texture->Pixels().rgba);
  LogCapture logs;
  EXPECT_EQ(Icons::Get("unicorn"), nullptr);
  EXPECT_EQ(logs.Lines().size(), 1u);
}

}  // namespace
}  // namespace ph::ui
