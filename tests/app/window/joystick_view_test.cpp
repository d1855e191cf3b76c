#include <gtest/gtest.h>

#include <SDL.h>

#include "app/joystick_view.h"
#include "platform/core/engine.h"
#include "platform/input/joystick_axes.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "sdl_events.h"
#include "ui/accessibility_settings.h"

namespace {

using sdl_test::Mouse;

int BrightPixelsNear(const ph::Image& img, glm::ivec2 at, int radius, int above = 200) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const auto p = img.Pixel(x, y);
      n += p.r > above && p.g > above && p.b > above;
    }
  return n;
}

// A window with a camera and the on-screen joystick, one frame in.
class JoystickViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render.Open());
    ph::Node& cam = engine.CreateNode("cam");
    cam.AddComponent<ph::Camera>().SetMain(true);
    cam.GetComponent<ph::Camera>()->SetBackgroundColor({0.1f, 0.1f, 0.3f, 1});
    axes.SetWindowSize({1280, 720});
    app::JoystickView::Create(engine);
    engine.Step(1.0 / 60);
  }

  ph::Engine engine;
  ph::RenderSystem& render = engine.System<ph::RenderSystem>();
  ph::JoystickAxes& axes = engine.System<ph::JoystickAxes>();
};

// A press outside the UI shows the ring where it began and the knob under the drag; a
// release hides both.
TEST_F(JoystickViewTest, FollowsThePressAndTheDragAndHidesOnRelease) {
  const auto path = std::filesystem::temp_directory_path() / "parkhand-joystick-view.png";
  axes.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
  axes.HandleEvent(Mouse(SDL_MOUSEMOTION, 360, 400));
  engine.Step(1.0 / 60);
  EXPECT_GT(axes.GetAxis("Horizontal"), 0.5f);
  ASSERT_TRUE(render.SaveScreenshot(path));
  auto shot = ph::ReadPng(path);
  ASSERT_TRUE(shot);
  // The knob (window point 360, 400) is bright; far from both, the background shows.
  EXPECT_GT(BrightPixelsNear(*shot, {360, 400}, 6), 60);
  EXPECT_EQ(BrightPixelsNear(*shot, {1000, 150}, 20), 0);

  axes.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 360, 400));
  engine.Step(1.0 / 60);
  ASSERT_TRUE(render.SaveScreenshot(path));
  shot = ph::ReadPng(path);
  EXPECT_EQ(BrightPixelsNear(*shot, {360, 400}, 6), 0);
  std::filesystem::remove(path);
}

// At 200 % the ring is twice as wide and steering follows it: the same drag steers half as
// far, the ring's edge still means full steering, and going back to 100 % restores both.
TEST_F(JoystickViewTest, TheRingAndItsSteeringGrowWithTheUiScale) {
  auto& accessibility = ui::AccessibilitySettings::Of(engine);
  const auto path = std::filesystem::temp_directory_path() / "parkhand-joystick-scale.png";

  struct Case {
    int percent;
    float steering;  // of a 60-unit drag
    int ringAt;      // a window x on the ring's left edge, 8 units inside its outer radius
    int notRingAt;   // a window x on the other scale's ring
  };
  for (const Case c :
       {Case{200, 60.0f / 160, 300 - 152, 300 - 72}, Case{100, 0.75f, 300 - 72, 300 - 152}}) {
    SCOPED_TRACE(c.percent);
    accessibility.SetScalePercent(c.percent);
    axes.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    axes.HandleEvent(Mouse(SDL_MOUSEMOTION, 360, 400));
    engine.Step(1.0 / 60);
    EXPECT_NEAR(axes.GetAxis("Horizontal"), c.steering, 1e-3f);
    ASSERT_TRUE(render.SaveScreenshot(path));
    const auto shot = ph::ReadPng(path);
    ASSERT_TRUE(shot);
    // The ring is half see-through.
    EXPECT_GT(BrightPixelsNear(*shot, {c.ringAt, 400}, 2, 100), 0);
    EXPECT_EQ(BrightPixelsNear(*shot, {c.notRingAt, 400}, 2, 100), 0);
    // A drag beyond the ring steers fully.
    axes.HandleEvent(Mouse(SDL_MOUSEMOTION, 300 + 2 * c.percent, 400));
    EXPECT_NEAR(axes.GetAxis("Horizontal"), 1.0f, 1e-3f);
    axes.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 300 + 2 * c.percent, 400));
    engine.Step(1.0 / 60);
  }
  std::filesystem::remove(path);
}

// The tap's tolerance (8 units at 100 %) grows with the UI as the ring does: a press that wanders
// 12 units is a drag at 100 % and a tap at 200 %, and 20 units is a drag at both.
TEST_F(JoystickViewTest, TheTapToleranceGrowsWithTheUiScale) {
  auto& accessibility = ui::AccessibilitySettings::Of(engine);
  struct Case {
    int percent;
    int wander;
    bool tap;
  };
  for (const Case c : {Case{100, 6, true}, Case{100, 12, false}, Case{200, 12, true},
                       Case{200, 20, false}, Case{75, 7, false}, Case{75, 5, true}}) {
    SCOPED_TRACE(testing::Message() << c.percent << " % wandering " << c.wander);
    accessibility.SetScalePercent(c.percent);
    axes.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 400));
    axes.HandleEvent(Mouse(SDL_MOUSEMOTION, 500 + c.wander, 400));
    axes.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 500 + c.wander, 400));
    engine.Step(1.0 / 60);
    EXPECT_EQ(axes.TakeTap().has_value(), c.tap);
  }
}

}  // namespace
