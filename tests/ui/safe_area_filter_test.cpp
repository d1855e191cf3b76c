#include "ui/safe_area_filter.h"

#include <gtest/gtest.h>

#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

TEST(SafeAreaAnchors, SafeAreaBecomesAnchorsOfTheScreen) {
  const struct {
    ph::Rect safe;
    glm::ivec2 screen;
    glm::vec2 min, max;
  } cases[] = {
      {{0, 0, 1280, 720}, {1280, 720}, {0, 0}, {1, 1}},
      // A notch on the left and a home bar at the bottom of a landscape phone.
      {{132, 63, 2424, 1116},
       {2688, 1242},
       {132.0f / 2688, 63.0f / 1242},
       {2556.0f / 2688, 1179.0f / 1242}},
      // Portrait, cut at the top only.
      {{0, 0, 1125, 2301}, {1125, 2436}, {0, 0}, {1, 2301.0f / 2436}},
      // No screen yet: the whole parent rather than a division by zero.
      {{0, 0, 0, 0}, {0, 0}, {0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    const SafeAreaFilter::Anchors a = SafeAreaFilter::SafeAreaAnchors(c.safe, c.screen);
    EXPECT_NEAR(a.min.x, c.min.x, 1e-6f);
    EXPECT_NEAR(a.min.y, c.min.y, 1e-6f);
    EXPECT_NEAR(a.max.x, c.max.x, 1e-6f);
    EXPECT_NEAR(a.max.y, c.max.y, 1e-6f);
  }
}

using SafeAreaFilterTest = uitest::UiTestFixture;

TEST_F(SafeAreaFilterTest, FitsItsRectangleOnceWhenMadeAndIgnoresLaterResizes) {
  engine->System<ph::RenderSystem>().SetHeadlessScreenSize({1600, 900});
  auto& rect = ph::ui::CreateElement(canvas->GetNode(), "SafeArea");
  rect.SetAnchors({0.3f, 0.2f}, {0.6f, 0.7f});
  rect.SetSizeDelta({0, 0});
  rect.GetNode().AddComponent<SafeAreaFilter>();
  // On a desktop the safe area is the whole screen.
  EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(rect.AnchorMax(), glm::vec2(1, 1));
  EXPECT_NEAR(rect.ScreenRect().width, 1600.0f, 0.5f);

  rect.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
  engine->System<ph::RenderSystem>().SetHeadlessScreenSize({800, 600});
  Step(3);
  EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(rect.AnchorMax(), glm::vec2(0.75f, 0.75f));
}

}  // namespace
}  // namespace ui
