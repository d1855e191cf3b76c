#include <glm/gtc/quaternion.hpp>

#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_test_util.h"

namespace ph::ui {
namespace {

TEST(CanvasScale, FollowsWidthHeightOrBlendOfThem) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1280, 720}, 0.5f, 2.0f / 3},                                  // same shape as the reference
      {{1920, 1080}, 0.0f, 1.0f},    {{2560, 1080}, 0.0f, 4.0f / 3},  // wider: width decides
      {{2560, 1080}, 1.0f, 1.0f},                                     // ... or height does
      {{2560, 1080}, 0.5f, 1.1547f},                                  // geometric mean of the two
  };
  for (const Case& c : cases) {
    UiFixture f(c.screen, {1920, 1080}, c.match);
    EXPECT_NEAR(f.canvas->ScaleFactor(), c.scale, 1e-3f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(f.canvas->Size().y * c.scale, c.screen.y, 0.01f);
  }
}

// Pinned corners keep their distance from their corner in canvas units; stretched elements
// follow the screen; both at two window sizes.
TEST(RectTransform, AnchorsPlaceElementsAtTwoWindowSizes) {
  UiFixture f({1280, 720});
  auto& tl = CreateElement(f.Root(), "top-left").Place({0, 1}, {0, 1}, {30, -30}, {300, 90});
  auto& tr = CreateElement(f.Root(), "top-right").Place({1, 1}, {1, 1}, {-30, -30}, {300, 90});
  auto& bl = CreateElement(f.Root(), "bottom-left").Place({0, 0}, {0, 0}, {30, 30}, {300, 90});
  auto& br = CreateElement(f.Root(), "bottom-right").Place({1, 0}, {1, 0}, {-30, 30}, {300, 90});
  auto& fill = CreateElement(f.Root(), "fill").Stretch(60);
  auto& bar = CreateElement(f.Root(), "bar");  // stretched across the bottom, fixed height
  bar.SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSizeDelta({-120, 150});

  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    f.Resize(screen);
    const float s = f.canvas->ScaleFactor();
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    SCOPED_TRACE(screen.x);
    ExpectRect(tl.ScreenRect(), 30 * s, h - 120 * s, 300 * s, 90 * s, "top-left");
    ExpectRect(tr.ScreenRect(), w - 330 * s, h - 120 * s, 300 * s, 90 * s, "top-right");
    ExpectRect(bl.ScreenRect(), 30 * s, 30 * s, 300 * s, 90 * s, "bottom-left");
    ExpectRect(br.ScreenRect(), w - 330 * s, 30 * s, 300 * s, 90 * s, "bottom-right");
    ExpectRect(fill.ScreenRect(), 60 * s, 60 * s, w - 120 * s, h - 120 * s, "stretch");
    ExpectRect(bar.ScreenRect(), 60 * s, 0, w - 120 * s, 150 * s, "bottom bar");
  }
}

TEST(RectTransform, PivotAnchoredPositionScaleAndRotationActAroundThePivot) {
  UiFixture f({1920, 1080});  // scale 1: canvas units are pixels
  auto& panel = CreateElement(f.Root(), "panel").Place({0.5f, 0.5f}, {0, 0}, {100, 50}, {200, 100});
  ExpectRect(panel.ScreenRect(), 1060, 590, 200, 100, "pivot bottom-left");
  panel.SetPivot({1, 1});
  ExpectRect(panel.ScreenRect(), 860, 490, 200, 100, "pivot top-right");

  // A child in the panel's top-right corner moves and folds with it.
  panel.SetPivot({0.5f, 0.5f}).SetAnchoredPosition({0, 0});
  auto& badge =
      CreateElement(panel.GetNode(), "badge").Place({1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  ExpectRect(badge.ScreenRect(), 1050, 580, 20, 20, "badge");
  panel.GetNode().SetLocalScale({0.5f, 1, 1});
  ExpectRect(panel.ScreenRect(), 910, 490, 100, 100, "half width");
  EXPECT_NEAR(badge.ScreenRect().x + badge.ScreenRect().width / 2, 1010, 0.01f);
  panel.GetNode().SetLocalScale({1, 1, 1});
  panel.GetNode().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
  ExpectRect(panel.ScreenRect(), 910, 440, 100, 200, "turned");
  const glm::vec2 c = badge.ScreenCorners()[0] + badge.ScreenCorners()[2];
  EXPECT_NEAR(c.x / 2, 910, 0.01f);  // the top-right corner went to the top-left
  EXPECT_NEAR(c.y / 2, 640, 0.01f);
  EXPECT_TRUE(panel.ContainsScreenPoint({930, 620}));
  EXPECT_FALSE(panel.ContainsScreenPoint({1030, 560}));

  panel.GetNode().SetLocalScale({0, 1, 1});  // folded: holds nothing
  EXPECT_FALSE(panel.ContainsScreenPoint({960, 540}));
}

TEST(HorizontalLayoutGroup, PlacesChildrenInARowWithPaddingSpacingAndAlignment) {
  UiFixture f({1920, 1080});
  auto& bar = CreateElement(f.Root(), "bar").Place({0, 0}, {0, 0}, {100, 100}, {600, 120});
  auto& layout = bar.GetNode().AddComponent<HorizontalLayoutGroup>();
  layout.SetPadding({10, 20, 5, 15});
  layout.SetSpacing(8);
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = &CreateElement(bar.GetNode(), "k" + std::to_string(i));
    kids[i]->SetSize(50.0f + 10 * i, 40);
  }
  CreateElement(bar.GetNode(), "off").GetNode().SetActive(false);  // takes no room

  struct Case {
    TextAnchor align;
    float firstX, y;  // screen position of the first child's bottom-left
  };
  // Inner area: x 110..680, y 115..215; the row is 50+60+70 + 2*8 = 196 wide.
  const Case cases[] = {{TextAnchor::UpperLeft, 110, 175},
                        {TextAnchor::MiddleCenter, 110 + (570 - 196) / 2.0f, 145},
                        {TextAnchor::LowerRight, 680 - 196, 115}};
  for (const Case& c : cases) {
    layout.SetChildAlignment(c.align);
    layout.ApplyLayout();
    SCOPED_TRACE(static_cast<int>(c.align));
    ExpectRect(kids[0]->ScreenRect(), c.firstX, c.y, 50, 40, "first");
    ExpectRect(kids[1]->ScreenRect(), c.firstX + 58, c.y, 60, 40, "second");
    ExpectRect(kids[2]->ScreenRect(), c.firstX + 126, c.y, 70, 40, "third");
  }

  // Controlled sizes: equal shares of the width, the full inner height.
  layout.SetChildAlignment(TextAnchor::UpperLeft);
  layout.SetControlChildSize(true, true);
  layout.SetChildForceExpand(true, true);
  layout.ApplyLayout();
  const float share = (570 - 16) / 3.0f;
  ExpectRect(kids[2]->ScreenRect(), 110 + 2 * (share + 8), 115, share, 100, "expanded");

  // Preferred widths: a text child is as wide as its text.
  layout.SetChildForceExpand(false, true);
  kids[1]->GetNode().AddComponent<Text>("1234567", 30);
  layout.ApplyLayout();
  const float textW = kids[1]->GetNode().GetComponent<Text>()->PreferredSize().x;
  EXPECT_NEAR(kids[1]->ScreenRect().width, textW, 0.01f);
}

}  // namespace
}  // namespace ph::ui
