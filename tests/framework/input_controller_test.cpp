/*
 * Plays pointer gestures against an InputController on a hand-stepped engine and checks the
 * snapshots it hands out. A fixture test calls Create, changes the pointer, then calls Step,
 * during which the controller raises its events and the subscribed handlers append each value to
 * `seen`. Events raised before Create go unrecorded. Snapshots read straight from the controller
 * are compared with the recorded ones, because listeners get the value from before the current
 * frame's update. The last two tests build their own engine, for MouseData alone and for the hot
 * instance.
 */
#include "framework/input/input_controller.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/input/pointer_state.h"

namespace {

using basalt::InputController;
using basalt::MouseData;

// Exact in binary and below the 0.1 s cap of scaled frame time: game and real time agree.
constexpr double kInputFrame = 1.0 / 16;
// The clock after that many frames: T(2) is 2/16 = 0.125 s. Multiples this small convert to float
// without rounding, so start times can be compared with plain equality.
constexpr float T(int frames) {
  return static_cast<float>(frames * kInputFrame);
}

// One list per event, in order of arrival. The order between different events is not kept.
struct Seen {
  std::vector<MouseData> touched, held, released;
};

struct InputFixture : ::testing::Test {
  ph::Engine engine;
  // Initialized from `engine`, so it must stay declared after it.
  ph::PointerState& pointer = engine.System<ph::PointerState>();
  InputController* controller = nullptr;
  Seen seen;
  // Declared after `seen`, so it is destroyed first; the handlers write into `seen` through
  // `this`.
  std::vector<ph::Subscription> subscriptions;

  // Called by each test instead of from SetUp, so that a test can run frames before the controller
  // exists.
  void Create() {
    controller = &engine.CreateNode("InputController").AddComponent<InputController>();
    subscriptions.push_back(controller->OnMouseTouchedEvent().Subscribe(
        [this](MouseData d) { seen.touched.push_back(d); }));
    subscriptions.push_back(
        controller->OnMouseHoldEvent().Subscribe([this](MouseData d) { seen.held.push_back(d); }));
    subscriptions.push_back(controller->OnMouseReleasedEvent().Subscribe(
        [this](MouseData d) { seen.released.push_back(d); }));
  }
  void Step() { engine.Step(kInputFrame); }
};

// The value between gestures: no touch, no previous position, no drag, and both start times equal
// to the moment of the reset. One `time` serves both clocks because game and real time agree at
// this frame length.
void ExpectReset(const MouseData& d, float time, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_FALSE(d.IsTouching());
  EXPECT_FALSE(d.PrevMousePos().has_value());
  EXPECT_EQ(d.SummaryDragDistance(), 0.0f);
  EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(0));
  EXPECT_EQ(d.FrameDragDelta(), glm::vec2(0));
  EXPECT_EQ(d.TouchTimeScaled(), time);
  EXPECT_EQ(d.TouchTimeUnscaled(), time);
}

TEST_F(InputFixture, CreationSwitchesMultiTouchOffAndStartsFromTheResetValue) {
  // Two frames pass first, so the expected start time is 0.125 s and not a zero that an unset
  // field could also show.
  engine.Step(kInputFrame);
  engine.Step(kInputFrame);
  Create();
  EXPECT_FALSE(pointer.MultiTouchEnabled());
  ExpectReset(controller->MouseData(), T(2), "at creation");
}

TEST_F(InputFixture, TapTouchesHoldsOnceWithTheResetValueAndReleasesTheWholeGesture) {
  Create();
  Step();  // frame 1: idle
  pointer.Press({100, 200});
  Step();  // frame 2: press and hold
  ASSERT_EQ(seen.touched.size(), 1u);
  ASSERT_EQ(seen.held.size(), 1u);
  ExpectReset(seen.touched[0], T(2), "touched");
  ExpectReset(seen.held[0], T(2), "held");
  EXPECT_TRUE(controller->MouseData().IsTouching());  // tracked with or without listeners

  pointer.Release();
  Step();  // frame 3: release
  EXPECT_EQ(seen.held.size(), 1u);
  ASSERT_EQ(seen.released.size(), 1u);
  // The release hands out the snapshot stored in frame 2, so the gesture still counts as touching.
  const MouseData& r = seen.released[0];
  EXPECT_TRUE(r.IsTouching());
  EXPECT_EQ(r.FrameDragDelta(), glm::vec2(0));
  EXPECT_EQ(r.SummaryDragDelta(), glm::vec2(0));
  EXPECT_EQ(r.SummaryDragDistance(), 0.0f);
  EXPECT_EQ(r.PrevMousePos(), std::optional<glm::vec2>(glm::vec2(100, 200)));
  EXPECT_EQ(r.TouchTimeScaled(), T(2));
  // Frame 3 minus the start in frame 2: 0.1875 - 0.125 = 0.0625 s.
  EXPECT_FLOAT_EQ(r.TouchDurationScaled(), T(1));
  ExpectReset(controller->MouseData(), T(3), "after the release");

  Step();
  EXPECT_EQ(seen.touched.size() + seen.held.size() + seen.released.size(), 3u);
}

TEST_F(InputFixture, DragRightThenLeftEndsWithNoDisplacementAndTheWholePathLength) {
  Create();
  pointer.Press({50, 50});
  Step();
  pointer.MoveTo({60, 50});
  Step();
  pointer.MoveTo({50, 50});
  Step();
  pointer.Release();
  Step();

  // Each hold listener sees the gesture before that frame's movement.
  ASSERT_EQ(seen.held.size(), 3u);
  ExpectReset(seen.held[0], T(1), "first hold");
  EXPECT_TRUE(seen.held[1].IsTouching());
  EXPECT_EQ(seen.held[1].FrameDragDelta(), glm::vec2(0));  // no previous position yet
  EXPECT_EQ(seen.held[1].PrevMousePos(), std::optional<glm::vec2>(glm::vec2(50, 50)));
  EXPECT_EQ(seen.held[2].FrameDragDelta(), glm::vec2(10, 0));
  EXPECT_EQ(seen.held[2].SummaryDragDelta(), glm::vec2(10, 0));
  EXPECT_EQ(seen.held[2].SummaryDragDistance(), 10.0f);

  ASSERT_EQ(seen.released.size(), 1u);
  // The release adds no movement of its own: the frame delta is still that of the last held frame,
  // and the path is 10 + 10 = 20.
  const MouseData& r = seen.released[0];
  EXPECT_EQ(r.FrameDragDelta(), glm::vec2(-10, 0));
  EXPECT_EQ(r.SummaryDragDelta(), glm::vec2(0, 0));
  EXPECT_EQ(r.SummaryDragDistance(), 20.0f);
  EXPECT_EQ(r.TouchTimeScaled(), T(1));
}

TEST_F(InputFixture, PressAndReleaseInsideOneFrameTouchesAndReleasesWithoutAHold) {
  Create();
  pointer.Press({5, 5});
  pointer.Release();
  Step();
  EXPECT_EQ(seen.touched.size(), 1u);
  EXPECT_TRUE(seen.held.empty());
  ASSERT_EQ(seen.released.size(), 1u);
  // Without a held frame no snapshot was taken, so a released value may say it is not touching.
  ExpectReset(seen.released[0], T(1), "released");
}

TEST_F(InputFixture, PausedGameTimeStopsOnlyTheScaledDuration) {
  Create();
  pointer.Press({0, 0});
  Step();  // the gesture starts in frame 1
  ph::Time::SetTimeScale(0);
  Step();
  Step();
  const MouseData d = controller->MouseData();
  EXPECT_FLOAT_EQ(d.TouchDurationScaled(), 0.0f);
  // Real time runs on from frame 1 to frame 3, which gives 0.125 s, while game time stands still.
  EXPECT_FLOAT_EQ(d.TouchDurationUnscaled(), T(2));
}

TEST_F(InputFixture, PositionIsReadLiveFromThePointer) {
  Create();
  pointer.Press({1, 2});
  Step();
  // A copy keeps its previous position, but Position() follows the pointer even after the copy was
  // made.
  const MouseData held = controller->MouseData();
  pointer.MoveTo({30, 40});
  EXPECT_EQ(held.Position(), glm::vec2(30, 40));
  EXPECT_EQ(held.PrevMousePos(), std::optional<glm::vec2>(glm::vec2(1, 2)));
}

TEST(MouseData, NextSnapshotAddsThePathLengthOfEachMove) {
  ph::Engine engine;
  MouseData d = MouseData::GetDefault(1.5f, 2.5f);
  // The first position has no predecessor, so it adds neither distance nor displacement. The start
  // times pass unchanged through each snapshot.
  d = MouseData(d, {0, 0});
  d = MouseData(d, {3, 4});
  d = MouseData(d, {3, 0});
  EXPECT_EQ(d.SummaryDragDelta(), glm::vec2(3, 0));
  EXPECT_FLOAT_EQ(d.SummaryDragDistance(), 9.0f);  // 5 + 4
  EXPECT_EQ(d.FrameDragDelta(), glm::vec2(0, -4));
  EXPECT_EQ(d.TouchTimeScaled(), 1.5f);
  EXPECT_EQ(d.TouchTimeUnscaled(), 2.5f);
}

TEST(InputControllerService, AskedForBeforeCreationItMakesAHotInstance) {
  ph::LogCapture log;
  ph::Engine engine;
  // Called only for its side effect, the creation of the instance.
  InputController::Instance();
  EXPECT_TRUE(log.Contains(ph::LogLevel::Warning,
                           "InputController wasn't created. Creating hot instance."));
  ASSERT_NE(InputController::StoredInstance(), nullptr);
  EXPECT_EQ(InputController::StoredInstance()->GetNode().Name(), "InputController_HOT_INSTANCE");
  EXPECT_FALSE(engine.System<ph::PointerState>().MultiTouchEnabled());
}

}  // namespace
