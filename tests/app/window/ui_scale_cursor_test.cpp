#include "app/ui_scale_cursor.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/render_system.h"
#include "ui/accessibility_settings.h"

namespace {

// The arrow keeps its shape at every size: its opaque part grows with the scale, its tip is
// the hot spot, its body is white and its rim dark.
TEST(UiScaleCursorTest, TheArrowGrowsWithTheScaleAndKeepsItsTipRimAndBody) {
  for (const float scale : {0.75f, 1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const ph::Image img = app::ArrowCursorImage(scale);
    int right = -1, bottom = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.Pixel(x, y).a > 127) right = std::max(right, x), bottom = std::max(bottom, y);
    EXPECT_NEAR(bottom + 1, 19.5f * scale, 1.5f);
    EXPECT_NEAR(right + 1, 11.8f * scale, 2.0f);
    EXPECT_GT(img.Pixel(0, 0).a, 0);
    const auto rim = img.Pixel(0, static_cast<int>(8 * scale));
    EXPECT_GT(rim.a, 127);
    EXPECT_LT(rim.r, 100);
    const auto body = img.Pixel(static_cast<int>(3 * scale), static_cast<int>(9 * scale));
    EXPECT_EQ(body.a, 255);
    EXPECT_GT(body.r, 200);
  }
}

// In a window the pointer is the system's at 100 % and the game's own arrow at any other size,
// following each change of the UI size.
TEST(UiScaleCursorTest, TheWindowsPointerFollowsTheUiScale) {
  ph::Engine engine;
  ASSERT_TRUE(engine.System<ph::RenderSystem>().Open());
  engine.CreateNode("cursor").AddComponent<app::UiScaleCursor>();
  engine.Step(1.0 / 60);
  SDL_Cursor* system = SDL_GetDefaultCursor();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(SDL_GetCursor(), system);
  auto& accessibility = ui::AccessibilitySettings::Of(engine);
  accessibility.SetScalePercent(200);
  SDL_Cursor* big = SDL_GetCursor();
  EXPECT_NE(big, system);
  accessibility.SetScalePercent(150);
  EXPECT_NE(SDL_GetCursor(), system);
  EXPECT_NE(SDL_GetCursor(), big);
  accessibility.SetScalePercent(100);
  EXPECT_EQ(SDL_GetCursor(), system);
}

}  // namespace
