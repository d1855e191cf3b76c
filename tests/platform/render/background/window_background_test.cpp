// A window's background state follows its events; run alone, as other tests' windows on the
// same display would take the focus from this one.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace ph {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(WindowBackgroundTest, AWindowThatPausesInTheBackgroundDrawsNothingUntilItIsBack) {
  Engine engine;
  RenderSystem& rs = engine.System<RenderSystem>();
  WindowSettings settings;
  settings.pauseInBackground = true;
  ASSERT_TRUE(rs.Open(settings));
  engine.CreateNode("camera").AddComponent<Camera>();
  Window& w = *rs.GetWindow();
  // Windows of tests running beside this one may have taken the focus.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = SDL_GetWindowID(w.Native());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  auto push = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(rs.GetWindow()->Native());
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  };
  SDL_FlushEvent(SDL_WINDOWEVENT);
  SDL_PushEvent(&focus);
  engine.Step(kFrame);
  ASSERT_FALSE(rs.InBackground());
  const uint64_t drawn = rs.FramesPresented();
  struct Case {
    SDL_WindowEventID away, back;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
               {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
               {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
  uint64_t expected = drawn;
  for (const Case& c : cases) {
    push(c.away);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_TRUE(rs.InBackground()) << c.away;
    EXPECT_EQ(rs.FramesPresented(), expected) << c.away;
    EXPECT_EQ(rs.RenderPhaseMilliseconds(), 0.0);
    push(c.back);
    engine.Step(kFrame);
    EXPECT_FALSE(rs.InBackground()) << c.back;
    expected += 1;
    EXPECT_EQ(rs.FramesPresented(), expected) << c.back;
    EXPECT_GT(rs.RenderPhaseMilliseconds(), 0.0);
  }
  // The clock ran on all the while; a screenshot still draws on request.
  EXPECT_EQ(engine.GetClock().frameCount, 1u + 3 * 4);
  EXPECT_EQ(rs.CaptureFrame().width, 1280);

  // Without pauseInBackground (tests, benchmarks) the focus makes no difference.
  rs.Close();
  ASSERT_TRUE(rs.Open());
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Step(kFrame);
  EXPECT_FALSE(rs.InBackground());
  EXPECT_EQ(rs.FramesPresented(), expected + 1);
}

}  // namespace
}  // namespace ph
