#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "tween_test_util.h"

namespace {

using tweentest::ExpectVec;

class TweenTest : public tweentest::TweenFixture {
 protected:
  // A linear tween of `value` from its current value to `to`.
  ph::Tween Linear(float to, float duration) {
    return ph::TweenTo([this] { return value; }, [this](float v) { value = v; }, to, duration)
        .SetEase(ph::Ease::Linear);
  }

  float value = 0;
};

// --- Timing ---------------------------------------------------------------------------

// Starts a tween in its first Update; the tween moves in the same frame's tween phase.
class StartsTweenInUpdate : public ph::Component {
 public:
  float* value = nullptr;
  ph::Tween tween;

 protected:
  void Update() override {
    if (!tween.IsEmpty()) return;
    tween = ph::TweenTo([v = value] { return *v; }, [v = value](float x) { *v = x; }, 10.0f, 1.0f)
                .SetEase(ph::Ease::Linear);
  }
};

TEST_F(TweenTest, ATweenMadeInUpdateMovesInThatFramesTweenPhaseByTheWholeFrame) {
  auto& starter = engine.CreateNode("starter").AddComponent<StartsTweenInUpdate>();
  starter.value = &value;
  Step(0.1);
  ASSERT_FALSE(starter.tween.IsEmpty());
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  EXPECT_NEAR(starter.tween.Elapsed(), 0.1f, 1e-6f);
  Step(0.1, 9);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(starter.tween.IsActive());
  EXPECT_TRUE(starter.tween.IsComplete());
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenFirstPlays) {
  ph::Node& node = engine.CreateNode("n");
  ph::Tween t = ph::MoveTo(node, {10, 0, 0}, 1).SetEase(ph::Ease::Linear);
  node.SetPosition({0, 0, 5});  // after creation, before its first update
  Step(0.1, 5);
  ExpectVec(node.Position(), {5, 0, 2.5f});
  // A given start value overrides what the node holds, and is shown at once.
  ph::Tween s = ph::ScaleTo(node, 1.0f, 1).From(glm::vec3(0)).SetEase(ph::Ease::Linear);
  ExpectVec(node.LocalScale(), {0, 0, 0});
  Step(0.05, 5);
  ExpectVec(node.LocalScale(), glm::vec3(0.25f));
}

TEST_F(TweenTest, TweensRunOnScaledTimeAndTheDefaultEaseIsOutQuadUntilChanged) {
  EXPECT_EQ(Manager().DefaultEase(), ph::Ease::OutQuad);
  float a = 0, b = 0;
  ph::Tween ta = ph::TweenTo([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  EXPECT_EQ(ta.GetEase(), ph::Ease::OutQuad);
  Manager().SetDefaultEase(ph::Ease::InQuad);
  ph::Tween tb = ph::TweenTo([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  engine.GetClock().timeScale = 0.5f;
  Step(1.0 / 60, 60);  // one real second, half a second of game time
  EXPECT_NEAR(a, 0.75f, 1e-4f);
  EXPECT_NEAR(b, 0.25f, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsThenHandsOnWhatIsLeftOfTheFrame) {
  int starts = 0;
  Linear(10, 1).SetDelay(0.5f).OnStart([&] {
    ++starts;
    EXPECT_EQ(value, 2.0f);  // start runs before the first value is written
  });
  Step(0.1, 3);
  value = 2;  // the start value is read only once the delay has passed
  EXPECT_EQ(starts, 0);
  Step(0.1, 3);  // 0.1 s past the delay
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(value, 2 + 0.1f * 8, 1e-4f);
  Step(0.1, 10);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheFirstUpdateAndCompletesOnce) {
  int completions = 0;
  ph::Tween t = Linear(7, 0).OnComplete([&] { ++completions; });
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(value, 0.0f);  // callbacks can still be attached after creation
  Step(0.1);
  EXPECT_EQ(value, 7.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  // Also with no time passing at all (a paused game).
  engine.GetClock().timeScale = 0;
  ph::Tween z = Linear(3, 0);
  Step(0.1);
  EXPECT_EQ(value, 3.0f);
  EXPECT_TRUE(z.IsComplete());
}

TEST_F(TweenTest, OnCompleteReplacesAndAppendOnCompleteRunsAfterWhatIsSet) {
  std::vector<std::string> order;
  Linear(1, 0.1f)
      .OnComplete([&] { order.push_back("lost"); })
      .OnComplete([&] { order.push_back("own"); })
      .AppendOnComplete([&] { order.push_back("then"); });
  Linear(1, 0.1f).AppendOnComplete([&] { order.push_back("alone"); });
  Step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"own", "then", "alone"}));
}

// --- Loops ----------------------------------------------------------------------------

TEST_F(TweenTest, RestartAndYoyoLoopsAtEveryHalfCycle) {
  struct Case {
    ph::LoopType type;
    std::vector<float> expected;  // every 0.5 s from 0.5 to 2.0
  };
  const Case cases[] = {
      {ph::LoopType::Restart, {5, 0, 5, 10}},  // at 1.0 the second cycle begins from the start
      {ph::LoopType::Yoyo, {5, 10, 5, 0}},
  };
  for (const Case& c : cases) {
    ph::Engine e;
    float v = 0;
    ph::Tween t = ph::TweenTo([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                      .SetEase(ph::Ease::Linear)
                      .SetLoops(2, c.type);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      for (int f = 0; f < 8; ++f) e.Step(0.0625);
      EXPECT_NEAR(v, c.expected[i], 1e-4f) << "half " << i << " type " << int(c.type);
      EXPECT_EQ(t.IsActive(), i + 1 < c.expected.size());
    }
    EXPECT_EQ(t.CompletedLoops(), 2);
  }
}

TEST_F(TweenTest, TheEaseAppliesPerCycleAndYoyoRunsItBackwards) {
  ph::Tween t = Linear(10, 1).SetEase(ph::Ease::InQuad).SetLoops(2, ph::LoopType::Yoyo);
  Step(0.0625, 4);
  EXPECT_NEAR(value, 10 * 0.0625f, 1e-4f);
  Step(0.0625, 16);  // 1.25 s: on the way back, a quarter of the way in
  EXPECT_NEAR(value, 10 * 0.75f * 0.75f, 1e-4f);
}

TEST_F(TweenTest, AFrameCrossingACycleEndCarriesItsRestIntoTheNextCycle) {
  ph::Tween t = Linear(10, 0.25f).SetLoops(3, ph::LoopType::Restart);
  Step(0.1, 3);  // 0.3 s: 0.05 s into the second cycle
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  Step(0.1, 3);  // 0.6 s: 0.1 s into the third
  EXPECT_NEAR(value, 4.0f, 1e-4f);
  Step(0.1, 2);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilCompletedAtTheEndOfTheirCycle) {
  int completions = 0;
  ph::Tween t = Linear(10, 1).SetLoops(-1, ph::LoopType::Yoyo).OnComplete([&] { ++completions; });
  Step(0.0625, 168);  // 10.5 s
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Complete();  // cycle 10 runs forward: it ends at the far end
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

// --- Kill, complete, pause ------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItStandsAndKillWithCompleteJumpsToTheEnd) {
  std::vector<std::string> events;
  auto track = [&](ph::Tween t, const std::string& name) {
    t.OnComplete([&events, name] { events.push_back(name + " complete"); }).OnKill([&events, name] {
      events.push_back(name + " kill");
    });
  };
  float a = 0, b = 0, c = 0;
  ph::Tween ta = ph::TweenTo([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f)
                     .SetEase(ph::Ease::Linear);
  ph::Tween tb = ph::TweenTo([&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f)
                     .SetEase(ph::Ease::Linear)
                     .SetLoops(3, ph::LoopType::Yoyo);
  track(ta, "a");
  track(tb, "b");
  Step(0.1, 5);
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a, 5.0f, 1e-4f);
  EXPECT_EQ(b, 10.0f);  // the end of the third (forward) cycle
  EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete"}));
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(ta.IsComplete());
  EXPECT_TRUE(tb.IsComplete());
  Step(0.1, 5);
  EXPECT_NEAR(a, 5.0f, 1e-4f);
  ta.Kill(true);  // ended tweens ignore further kills
  EXPECT_EQ(events.size(), 2u);

  // Completing a tween that never played reads its start and runs its start first.
  ph::Tween tc = ph::TweenTo([&] { return c; }, [&](float v) { c = v; }, 4.0f, 1.0f);
  tc.OnStart([&] { events.push_back("c start"); });
  track(tc, "c");
  c = 1;
  tc.Complete();
  EXPECT_EQ(c, 4.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a kill", "b complete", "c start", "c complete"}));
}

TEST_F(TweenTest, PausedTweensHoldStillUntilPlayed) {
  ph::Tween t = Linear(10, 1);
  Step(0.1, 2);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Step(0.1, 6);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Step(0.1, 2);
  EXPECT_NEAR(value, 4.0f, 1e-4f);
}

TEST_F(TweenTest, KillIfActiveOrPlayingOnlyStopsARunningTween) {
  struct Case {
    const char* name;
    bool complete;
    bool expectedResult;
    float expectedValue;  // after the call
    bool activeAfter;
  };
  enum Kind { Empty, Finished, Paused, Playing };
  const std::pair<Kind, Case> cases[] = {
      {Empty, {"empty", false, false, 0, false}},
      {Empty, {"empty, complete", true, false, 0, false}},
      {Finished, {"finished", true, false, 10, false}},
      {Paused, {"paused", false, false, 2, true}},
      {Paused, {"paused, complete", true, false, 2, true}},
      {Playing, {"playing", false, true, 2, false}},
      {Playing, {"playing, complete", true, true, 10, false}},
  };
  for (const auto& [kind, c] : cases) {
    ph::Engine e;
    float v = 0;
    int completions = 0;
    ph::Tween t;
    if (kind != Empty) {
      t = ph::TweenTo([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
              .SetEase(ph::Ease::Linear)
              .OnComplete([&] { ++completions; });
      for (int f = 0; f < (kind == Finished ? 10 : 2); ++f) e.Step(0.1);
      if (kind == Paused) t.Pause();
    }
    const int completionsBefore = completions;
    EXPECT_EQ(ph::TweenExtensions::KillIfActiveOrPlaying(t, c.complete), c.expectedResult)
        << c.name;
    EXPECT_NEAR(v, c.expectedValue, 1e-4f) << c.name;
    EXPECT_EQ(t.IsActive(), c.activeAfter) << c.name;
    EXPECT_EQ(completions - completionsBefore, kind == Playing && c.complete ? 1 : 0) << c.name;
  }
}

// --- Callbacks that change other tweens -------------------------------------------------

TEST_F(TweenTest, ACompletionCallbackStartsTheNextTweenFromTheNextFrame) {
  ph::Node& node = engine.CreateNode("n");
  ph::Tween second;
  ph::MoveTo(node, {1, 0, 0}, 0.1f).SetEase(ph::Ease::Linear).OnComplete([&] {
    second = ph::MoveTo(node, {1, 0, 1}, 0.2f).SetEase(ph::Ease::Linear);
  });
  Step(0.1);
  ASSERT_TRUE(second.IsActive());
  ExpectVec(node.Position(), {1, 0, 0});  // made during the tween update: waits a frame
  EXPECT_EQ(second.Elapsed(), 0.0f);
  Step(0.1);
  ExpectVec(node.Position(), {1, 0, 0.5f});
  Step(0.1);
  ExpectVec(node.Position(), {1, 0, 1});
  EXPECT_TRUE(second.IsComplete());
}

TEST_F(TweenTest, ACallbackMayKillOrCompleteTweensThatAreStillToBeUpdated) {
  float a = 0, b = 0, c = 0;
  ph::Tween tb, tc;
  ph::TweenTo([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f).OnComplete([&] {
    tb.Kill();
    tc.Complete();
  });
  tb = ph::TweenTo([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  int cUpdates = 0;
  tc = ph::TweenTo([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).OnUpdate([&] {
    ++cUpdates;
  });
  Step(0.1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);  // killed before its turn in the same walk: it never moved
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(cUpdates, 1);  // the completion's own update, not a second one from the walk
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenKilledOrCompletedInsideItsOwnCallbacks) {
  {  // killed from its own update: no more updates, no completion, one kill callback
    int updates = 0, completions = 0, kills = 0;
    ph::Tween t;
    t = Linear(10, 1)
            .OnUpdate([&] {
              if (++updates == 3) t.Kill();
            })
            .OnComplete([&] { ++completions; })
            .OnKill([&] { ++kills; });
    Step(0.1, 10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
  }
  {  // completed from its own update: the end is shown and the completion runs once
    value = 0;
    int completions = 0;
    ph::Tween t;
    t = Linear(10, 1).OnUpdate([&] { t.Kill(true); }).OnComplete([&] { ++completions; });
    Step(0.1, 3);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
  }
  {  // its completion kills or completes it again: nothing more happens
    int completions = 0, kills = 0;
    ph::Tween t;
    t = Linear(1, 0.1f)
            .OnComplete([&] {
              ++completions;
              t.Kill(true);
              t.Kill(false);
            })
            .OnKill([&] { ++kills; });
    Step(0.1, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 0);
  }
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
  ph::Node& node = engine.CreateNode("n");
  ph::Node& holder = engine.CreateNode("holder");
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  float v = 0;
  ph::Tween move = ph::MoveTo(node, {10, 0, 0}, 1).OnComplete(count);
  ph::Tween fade = ph::TweenTo([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f,
                               ph::Ref<ph::Object>(holder))
                       .OnComplete(count)
                       .OnKill(count);
  Step(0.1);
  int updatesAfterDestroy = 0;
  move.OnUpdate([&] { ++updatesAfterDestroy; });
  engine.Destroy(node);
  engine.Destroy(holder);
  EXPECT_TRUE(move.IsActive());  // destruction waits for the end of the frame
  Step(0.1);
  EXPECT_EQ(updatesAfterDestroy, 1);
  Step(0.1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(move.IsComplete());
  EXPECT_EQ(updatesAfterDestroy, 1);
  EXPECT_EQ(callbacks, 0);
  move.Kill(true);  // a late completion of a dead tween is ignored
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, HandlesOutliveTheirTweensAndTheEngine) {
  ph::Tween t;
  {
    ph::Engine e;
    float v = 0;
    t = ph::TweenTo([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    // A closure holding its own handle must not keep the tween alive for ever.
    t.OnComplete([t] { (void)t; });
    e.Step(0.1);
  }
  EXPECT_TRUE(t.IsActive());  // never finished; the engine is simply gone
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(t.Core().use_count(), 1);
  ph::Tween empty;
  empty.SetEase(ph::Ease::Linear).SetLoops(2).Kill(true);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_EQ(empty.Elapsed(), 0.0f);
}

}  // namespace
