/*
 * Feeds hand-made SDL mouse, finger and window events to app::PointerInput and checks what
 * ph::PointerState reports afterwards. SDL counts y down from the top of the window while the
 * pointer counts it up from the bottom, so the expected positions are flipped against a screen of
 * 1280 x 720. Pressed and released are edges that last one frame, which is why the tests step the
 * engine between events.
 */
#include "app/pointer_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/pointer_state.h"
#include "sdl_events.h"

namespace {

using sdl_test::Finger;
using sdl_test::MouseButton;

class PointerInputTest : public ::testing::Test {
 protected:
  // Ends the frame, as the engine does, so the next feed starts with fresh edges.
  void NextFrame() { engine.Step(1.0 / 60); }

  // Must stay the first member: the two references below are initialised from it, in order of
  // declaration.
  ph::Engine engine;
  ph::PointerState& pointer = engine.System<ph::PointerState>();
  app::PointerInput& input = engine.System<app::PointerInput>();
};

TEST_F(PointerInputTest, TheLeftMouseButtonIsThePointerInScreenPixelsFromTheBottom) {
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 20, SDL_BUTTON_RIGHT));
  // SDL marks the mouse events it makes up from touches with this id; taking them too would count
  // a finger twice.
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(pointer.PressedThisFrame()) << "right button and touch echoes are no pointer";

  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 20));
  EXPECT_TRUE(pointer.PressedThisFrame());
  // 720 - 20 = 700.
  EXPECT_EQ(pointer.Position(), glm::vec2(100, 700));
  NextFrame();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 300;
  move.motion.y = 120;
  input.HandleEvent(move);
  EXPECT_TRUE(pointer.Held());
  EXPECT_EQ(pointer.Position(), glm::vec2(300, 600));
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 310, 120));
  EXPECT_TRUE(pointer.ReleasedThisFrame());
  EXPECT_EQ(pointer.Position(), glm::vec2(310, 600));

  NextFrame();
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  NextFrame();
  input.HandleEvent(focus);
  EXPECT_TRUE(pointer.ReleasedThisFrame()) << "a release that will never arrive";
}

TEST_F(PointerInputTest, TheFirstFingerDrivesAndASecondTakesOverOnlyWithMultiTouch) {
  // Both passes share one engine, so each has to lift its fingers before the next begins.
  for (bool multiTouch : {true, false}) {
    SCOPED_TRACE(multiTouch ? "multi-touch" : "single touch");
    pointer.SetMultiTouchEnabled(multiTouch);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_TRUE(pointer.PressedThisFrame());
    EXPECT_EQ(pointer.Position(), glm::vec2(640, 360));
    NextFrame();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.25f, 0.25f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.3f, 0.25f));
    EXPECT_FALSE(pointer.PressedThisFrame());
    EXPECT_EQ(pointer.Position(), glm::vec2(640, 360)) << "the second finger moved it";
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    EXPECT_TRUE(pointer.ReleasedThisFrame());
    NextFrame();

    // With multi-touch the waiting finger takes over at its next motion, as a new press at 0.75 *
    // 1280 = 960 and (1 - 0.25) * 720 = 540. Without it, neither its motion nor its lift has an
    // effect.
    input.HandleEvent(Finger(SDL_FINGERMOTION, 2, 0.75f, 0.25f));
    EXPECT_EQ(pointer.PressedThisFrame(), multiTouch);
    if (multiTouch) EXPECT_EQ(pointer.Position(), glm::vec2(960, 540));
    input.HandleEvent(Finger(SDL_FINGERUP, 2, 0.75f, 0.25f));
    EXPECT_EQ(pointer.ReleasedThisFrame(), multiTouch);
    NextFrame();
    // Every finger up: a fresh touch presses again.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0, 1));
    EXPECT_TRUE(pointer.PressedThisFrame());
    EXPECT_EQ(pointer.Position(), glm::vec2(0, 0));
    input.HandleEvent(Finger(SDL_FINGERUP, 3, 0, 1));
    NextFrame();
  }
}

}  // namespace
