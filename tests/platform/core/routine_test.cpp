/*
 * Drives coroutine routines through an engine that is stepped by hand at a fixed 1/60 s, so that
 * each wait has an exact frame on which it must end. Components start the routines, which write
 * what they did, often with the frame number, into a log that the tests compare. Stopping is tried
 * by handle, from inside the routine, and by deactivating or destroying the owner. The last two
 * tests look at what ended routines leave behind: handles still tracked and references still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class Runner : public ph::Component {
 public:
  std::vector<std::string> log;
  ph::RoutineHandle handle;

  ph::Routine Waits(double seconds) {
    log.push_back("begin");
    co_await ph::WaitSeconds(seconds);
    log.push_back("end@" + std::to_string(ph::Time::FrameCount()));
  }
  ph::Routine Realtime(double seconds) {
    co_await ph::WaitRealtime(seconds);
    log.push_back("real@" + std::to_string(ph::Time::FrameCount()));
  }
  ph::Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      log.push_back("f" + std::to_string(ph::Time::FrameCount()));
      co_await ph::NextFrame();
    }
  }
  // The flag belongs to the test and is read through the pointer on each poll, so it must outlive
  // the routine.
  ph::Routine Until(bool* flag) {
    co_await ph::WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(ph::Time::FrameCount()));
  }
  // The tag is taken by value, which stores it in the coroutine frame; a reference to the caller's
  // temporary would be riskier across the wait.
  ph::Routine Child(std::string tag) {
    log.push_back(tag + ".in");
    co_await ph::WaitSeconds(0.1);
    log.push_back(tag + ".out");
  }
  ph::Routine Parent() {
    log.push_back("parent.in");
    co_await Child("a");
    co_await Child("b");
    log.push_back("parent.out@" + std::to_string(ph::Time::FrameCount()));
  }
  ph::Routine StopsItself() {
    log.push_back("step1");
    // A coroutine may only be destroyed while suspended, so the stop has to take hold at the
    // co_await that follows.
    StopAllRoutines();
    co_await ph::NextFrame();
    log.push_back("step2");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Declaration order counts: the node needs the engine and the runner needs the node.
  ph::Engine engine;
  ph::Node& node = engine.CreateNode("n");
  Runner& r = node.AddComponent<Runner>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndResumesWhenTheTimeHasPassed) {
  r.handle = r.StartRoutine(r.Waits(0.1));
  EXPECT_EQ(r.log, std::vector<std::string>{"begin"});
  EXPECT_TRUE(r.handle.IsRunning());
  Frames(5);
  EXPECT_EQ(r.log.size(), 1u);
  Frames(1);  // 6 x 1/60 = 0.1 s
  EXPECT_EQ(r.log.back(), "end@6");
  EXPECT_FALSE(r.handle.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
  engine.GetClock().timeScale = 0.5f;
  r.StartRoutine(r.Waits(0.1));
  r.StartRoutine(r.Realtime(0.1));
  // At half speed 0.1 s of scaled time takes 0.2 s, or 12 frames, while the realtime wait still
  // ends after 6.
  Frames(12);
  EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "real@6", "end@12"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  // Moves the frame count to 1 first, so the routine logs f1 as it starts. Two of the three later
  // steps log f2 and f3, and the third lets the loop finish.
  engine.Step(kFrame);
  r.StartRoutine(r.Frames());
  Frames(3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilDoesNotSuspendWhenTrueAndPollsEachFrameOtherwise) {
  bool flag = true;
  r.StartRoutine(r.Until(&flag));
  // The condition already holds, so the whole routine runs inside StartRoutine, before any frame.
  EXPECT_EQ(r.log, std::vector<std::string>{"until@0"});
  flag = false;
  r.StartRoutine(r.Until(&flag));
  Frames(3);
  flag = true;
  Frames(1);
  EXPECT_EQ(r.log.back(), "until@4");
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndTheParentWaitsForEach) {
  r.StartRoutine(r.Parent());
  // Child a ends on frame 6 and b starts within that same frame, ending on 12; a frame lost at
  // either handover would make the parent finish later.
  Frames(12);
  EXPECT_EQ(r.log, (std::vector<std::string>{"parent.in", "a.in", "a.out", "b.in", "b.out",
                                             "parent.out@12"}));
}

TEST_F(RoutineTest, StoppedMidWaitRunsNoFurtherStepIncludingNested) {
  r.handle = r.StartRoutine(r.Parent());
  Frames(3);
  // The handle is the parent's, but the wait in progress is that of child a. Its end on frame 6
  // must not come either.
  r.StopRoutine(r.handle);
  Frames(30);
  EXPECT_EQ(r.log, (std::vector<std::string>{"parent.in", "a.in"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfGoesNoFurther) {
  r.handle = r.StartRoutine(r.StopsItself());
  Frames(3);
  EXPECT_EQ(r.log, std::vector<std::string>{"step1"});
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsRoutinesButDisablingTheComponentDoesNot) {
  auto h1 = r.StartRoutine(r.Waits(0.1));
  r.SetEnabled(false);
  Frames(6);
  EXPECT_EQ(r.log.back(), "end@6");
  // The component is still disabled, yet the routine starts, because the node is active.
  auto h2 = r.StartRoutine(r.Waits(0.1));
  node.SetActive(false);
  EXPECT_FALSE(h2.IsRunning());
  node.SetActive(true);
  // Ten frames are more than the wait needed, so a last entry of "begin" shows that reactivating
  // the node does not revive the routine.
  Frames(10);
  EXPECT_EQ(r.log.back(), "begin");
}

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutinesAndInactiveNodesStartNone) {
  auto h = r.StartRoutine(r.Waits(0.1));
  // From here on the test asks only the handle and the engine, not the node or its component.
  engine.Destroy(node);
  Frames(1);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);

  ph::Node& off = engine.CreateNode("off");
  auto& r2 = off.AddComponent<Runner>();
  off.SetActive(false);
  EXPECT_FALSE(r2.StartRoutine(r2.Waits(0.1)).IsRunning());
  // Calling Waits merely creates the routine; its body first runs in StartRoutine. An empty log
  // therefore shows that not even "begin" was reached.
  EXPECT_TRUE(r2.log.empty());
}

TEST_F(RoutineTest, TransfersEveryTenthOfASecondLandOnExactFrames) {
  // Accumulated 1/60 steps must not drift a frame late over many waits.
  struct Ticker : ph::Component {
    std::vector<uint64_t> frames;
    ph::Routine Tick() {
      for (int i = 0; i < 50; ++i) {
        co_await ph::WaitSeconds(0.1);
        frames.push_back(ph::Time::FrameCount());
      }
    }
  };
  auto& t = node.AddComponent<Ticker>();
  t.StartRoutine(t.Tick());
  Frames(300);
  ASSERT_EQ(t.frames.size(), 50u);
  // The first wait ends on frame 6 and the fiftieth on 300, the last frame stepped, so one frame
  // of drift would also lose an entry.
  for (size_t i = 0; i < t.frames.size(); ++i) EXPECT_EQ(t.frames[i], 6 * (i + 1));
}

}  // namespace

namespace {

TEST(RoutineBookkeepingTest, AComponentForgetsRoutinesThatEnded) {
  struct Checker : ph::Component {
    ph::Routine Once() { co_await ph::NextFrame(); }
  };
  ph::Engine engine;
  auto& c = engine.CreateNode("n").AddComponent<Checker>();
  for (int i = 0; i < 1000; ++i) {
    c.StartRoutine(c.Once());
    engine.Step(1.0 / 60);
  }
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  // One ended routine may linger, but the number must not grow with the 1000 starts.
  EXPECT_LE(c.TrackedRoutineCount(), 1u);
}

}  // namespace

namespace {

// Temporaries of a co_await expression (a lambda holding a Ref, a long string argument) must
// be destroyed exactly once; a compiler that gets this wrong frees what they hold early.
TEST(RoutineTemporariesTest, TemporariesInAwaitExpressionsAreDestroyedOnce) {
  struct Step : ph::Component {
    bool done = false;
  };
  struct Waiter : ph::Component {
    std::string heard;
    ph::Routine Child(std::string text) {
      co_await ph::NextFrame();
      heard = text;
    }
    ph::Routine Run(ph::Ref<Step> step) {
      // The lambda holds its own copy of the Ref for as long as the wait lasts. A step that has
      // gone away also ends the wait.
      co_await ph::WaitUntil([step] { return !step || step->done; });
      // 64 characters exceed the in-object buffer of the common string implementations, so the
      // argument owns heap memory.
      co_await Child(std::string(64, 'x'));
    }
  };
  ph::Engine engine;
  auto& step = engine.CreateNode("step").AddComponent<Step>();
  auto& waiter = engine.CreateNode("waiter").AddComponent<Waiter>();
  engine.Step(1.0 / 60);  // both started: nothing but the component holds its life now
  // The baseline; equality at the end means that every copy made on the way was released exactly
  // once.
  const long before = step.Life().use_count();
  auto h = waiter.StartRoutine(waiter.Run(ph::Ref<Step>(step)));
  engine.Step(1.0 / 60);
  step.done = true;
  for (int i = 0; i < 4; ++i) engine.Step(1.0 / 60);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(waiter.heard, std::string(64, 'x'));
  EXPECT_EQ(step.Life().use_count(), before) << "a Ref was released twice or never";
}

}  // namespace
