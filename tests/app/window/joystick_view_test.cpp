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

namespace {

using app_test::Mouse;

int BrightPixelsNear(const ph::Image& img, glm::ivec2 at, int radius) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const auto p = img.Pixel(x, y);
      n += p.r > 200 && p.g > 200 && p.b > 200;
    }
  return n;
}

// A press outside the UI shows the ring where it began and the knob under the drag; a
// release hides both.
TEST(JoystickViewTest, FollowsThePressAndTheDragAndHidesOnRelease) {
  ph::Engine engine;
  auto& render = engine.System<ph::RenderSystem>();
  ASSERT_TRUE(render.Open());
  ph::Node& cam = engine.CreateNode("cam");
  cam.AddComponent<ph::Camera>().SetMain(true);
  cam.GetComponent<ph::Camera>()->SetBackgroundColor({0.1f, 0.1f, 0.3f, 1});
  auto& axes = engine.System<ph::JoystickAxes>();
  axes.SetWindowSize({1280, 720});
  app::JoystickView::Create(engine);
  engine.Step(1.0 / 60);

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

}  // namespace
