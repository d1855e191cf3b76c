/*
 * Feeds presses and releases to the engine's pointer state and checks the flags that a later frame
 * reads from it. Step() runs one engine frame and samples the flags from inside the Tweens phase,
 * so the tests compare what code running mid-frame sees, not what remains after it. Input comes
 * from direct calls between frames, or from a hook in the Input phase.
 */
#include "platform/input/pointer_state.h"

#include <gtest/gtest.h>

namespace {

struct Frame {
  bool pressed, held, released;
};

struct PointerFixture : ::testing::Test {
  ph::Engine engine;
  ph::PointerState& pointer = engine.System<ph::PointerState>();

  // What a component's Update sees in the next frame.
  Frame Step() {
    Frame seen{};
    // The lambda holds a reference to the local `seen`, so the hook has to be removed before Step
    // returns.
    auto hook = engine.AddHook(ph::FramePhase::Tweens, [&] {
      seen = {pointer.PressedThisFrame(), pointer.Held(), pointer.ReleasedThisFrame()};
    });
    engine.Step(1.0 / 60);
    engine.RemoveHook(hook);
    return seen;
  }
};

TEST_F(PointerFixture, EdgesLastOneFrameAndHoldLastsUntilRelease) {
  pointer.Press({10, 20});
  Frame f = Step();
  EXPECT_TRUE(f.pressed && f.held && !f.released);
  f = Step();
  EXPECT_TRUE(!f.pressed && f.held && !f.released);
  pointer.Release();
  f = Step();
  EXPECT_TRUE(!f.pressed && !f.held && f.released);
  f = Step();
  EXPECT_TRUE(!f.pressed && !f.held && !f.released);
}

TEST_F(PointerFixture, PressAndReleaseBetweenTwoFramesShowBothEdges) {
  pointer.Press({1, 1});
  pointer.Release({2, 3});
  const Frame f = Step();
  EXPECT_TRUE(f.pressed && !f.held && f.released);
  EXPECT_EQ(pointer.Position(), glm::vec2(2, 3));
}

TEST_F(PointerFixture, ReleaseWithoutPressIsIgnored) {
  pointer.Release({5, 5});
  EXPECT_FALSE(Step().released);
  // An ignored release must not move the pointer either: it stays at (0, 0), not (5, 5).
  EXPECT_EQ(pointer.Position(), glm::vec2(0, 0));
}

TEST_F(PointerFixture, InputHooksFeedTheSameFrame) {
  // The input layer runs in the frame's input phase; its press is seen by that frame.
  bool feed = true;
  engine.AddHook(ph::FramePhase::Input, [&] {
    if (feed) pointer.Press({7, 8});
    // The hook stays registered for both frames; clearing the flag limits it to one press, so the
    // second Step must see no new edge.
    feed = false;
  });
  EXPECT_TRUE(Step().pressed);
  EXPECT_FALSE(Step().pressed);
}

}  // namespace
