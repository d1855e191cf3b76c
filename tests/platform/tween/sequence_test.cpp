/*
 * Plays sequences of tweens on a hand-stepped engine and checks which values they write, which
 * callbacks run and in what order. A typical test builds tweens over local floats, adds them to a
 * sequence, steps the engine and compares the floats or the recorded events with the timeline.
 * Sequences have to be put together before the first step, since a sequence that has already
 * played refuses additions. The expected numbers follow from linear easing: progress is the time
 * since the child's own start divided by its duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tweens.h"
#include "tween_test_util.h"

namespace {

using tweentest::ExpectVec;

// `frame` advances only through Frame(). Tests that call Step() directly leave it at 0, so they
// can't compare frame numbers.
class SequenceTest : public tweentest::TweenFixture {
 protected:
  // `v` is captured by reference and must outlive every step that plays the tween.
  ph::Tween Linear(float& v, float to, float duration) {
    return ph::TweenTo([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
        .SetEase(ph::Ease::Linear);
  }
  // Reads `frame` when the callback runs, not when it is made, so each entry records the frame in
  // which it fell due.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { events.emplace_back(frame, what); };
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so callbacks run by the first step are recorded as frame 1.
      ++frame;
      Step(0.1);
    }
  }

  int frame = 0;
  std::vector<std::pair<int, std::string>> events;
};

TEST_F(SequenceTest, AppendInsertIntervalsAndCallbacksFallDueInTimeOrder) {
  float a = 0, b = 0, c = 0;
  ph::Tween ta = Linear(a, 1, 0.3f).OnComplete(Note("a done"));
  ph::Tween tb = Linear(b, 1, 0.3f).OnStart(Note("b start")).OnComplete(Note("b done"));
  ph::Tween tc = Linear(c, 1, 0.2f).OnStart(Note("c start")).OnComplete(Note("c done"));
  // Insert and InsertCallback place things at an absolute time and leave the end alone: 0.3 + 0.2
  // + 0.3 gives 0.8 s, as tc and the callback both fall inside that.
  ph::Sequence seq = ph::CreateSequence()
                         .Append(ta)                      // 0.0 .. 0.3
                         .AppendInterval(0.2f)            // 0.3 .. 0.5
                         .AppendCallback(Note("waited"))  // 0.5
                         .Append(tb)                      // 0.5 .. 0.8
                         .Insert(0.1f, tc)                // 0.1 .. 0.3
                         .InsertCallback(0.65f, Note("mid b"))
                         .OnComplete(Note("sequence done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.8f);

  Frame();
  EXPECT_NEAR(a, 1 / 3.0f, 1e-4f);
  // c starts exactly at 0.1 s, the end of this frame: its start callback has run, but no time has
  // passed for it yet.
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(tb.Elapsed(), 0.0f);  // children move only with their sequence
  Frame();
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  Frame(3);
  EXPECT_NEAR(b, 0.0f, 1e-4f);
  Frame();
  EXPECT_NEAR(b, 1 / 3.0f, 1e-4f);
  Frame(2);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(seq.IsActive());
  // Entries due at the same time run in the order they were added: a before c at 0.3 s, "waited"
  // before b's start at 0.5 s. The sequence's own completion follows its last child's.
  const std::vector<std::pair<int, std::string>> expected{
      {1, "c start"}, {3, "a done"}, {3, "c done"}, {5, "waited"},
      {5, "b start"}, {7, "mid b"},  {8, "b done"}, {8, "sequence done"},
  };
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, TheNextStepGetsWhatThePreviousLeftOfTheFrame) {
  ph::Node& node = engine.CreateNode("n");
  ph::Tween first = ph::MoveTo(node, {1, 0, 0}, 0.25f).SetEase(ph::Ease::Linear);
  ph::Tween second = ph::MoveTo(node, {2, 0, 0}, 0.25f).SetEase(ph::Ease::Linear);
  ph::CreateSequence().Append(first).Append(second);
  Step(0.1, 3);  // 0.3 s: the second move has had 0.05 s, starting where the first ended
  // 0.05 of 0.25 s is a fifth of the way from 1 to 2. Had the second move read its start when it
  // was made, at x = 0, this would be 0.4.
  ExpectVec(node.Position(), {1.2f, 0, 0});
  EXPECT_TRUE(first.IsComplete());
  EXPECT_NEAR(second.Elapsed(), 0.05f, 1e-5f);
  Step(0.1, 2);
  ExpectVec(node.Position(), {2, 0, 0});
  EXPECT_TRUE(second.IsComplete());
}

TEST_F(SequenceTest, LoopsReplayTheTimelineRestartingOrBackwards) {
  {
    float a = 0;
    int calls = 0, childDone = 0, done = 0;
    ph::CreateSequence()
        .Append(Linear(a, 1, 0.2f).OnComplete([&] { ++childDone; }))
        .InsertCallback(0.1f, [&] { ++calls; })
        .SetLoops(2, ph::LoopType::Restart)
        .OnComplete([&] { ++done; });
    Step(0.05, 5);  // 0.25 s: 0.05 into the second run, which starts again from 0
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_EQ(childDone, 1);
    Step(0.05, 3);
    EXPECT_EQ(a, 1.0f);
    // A restarted run fires the inserted callback and the child's completion again, while the
    // sequence's own OnComplete waits for the last run.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(childDone, 2);
    EXPECT_EQ(done, 1);
  }
  {
    float a = 0;
    int calls = 0;
    ph::Sequence seq = ph::CreateSequence()
                           .Append(Linear(a, 1, 0.2f))
                           .InsertCallback(0.1f, [&] { ++calls; })
                           .SetLoops(2, ph::LoopType::Yoyo);
    Step(0.05, 2);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Step(0.05, 3);  // 0.25 s: a quarter of the way back
    EXPECT_NEAR(a, 0.75f, 1e-4f);
    Step(0.05, 3);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(calls, 1);  // callbacks fire on the way forward only
    EXPECT_TRUE(seq.IsComplete());
  }
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenAndCompletingItRunsTheRestInOrder) {
  float a = 0, b = 0;
  ph::Tween ta = Linear(a, 1, 0.2f).OnComplete(Note("a done")).OnKill(Note("a killed"));
  ph::Tween tb = Linear(b, 1, 0.2f).OnComplete(Note("b done")).OnKill(Note("b killed"));
  ph::Sequence seq = ph::CreateSequence().Append(ta).Append(tb).OnKill(Note("seq killed"));
  seq.OnComplete(Note("seq done"));
  // At 0.3 s ta has already completed, so the kill below reaches only tb, halfway through, and
  // ta's kill callback stays silent.
  Frame(3);
  seq.Kill();
  EXPECT_FALSE(tb.IsActive());
  Frame(3);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{
                        {2, "a done"}, {3, "b killed"}, {3, "seq killed"}}));

  // Only the events are cleared; `frame` stands at 6, so the next Frame() is number 7.
  events.clear();
  float c = 0, d = 0;
  ph::Tween tc = Linear(c, 1, 0.2f).OnComplete(Note("c done"));
  ph::Tween td = Linear(d, 1, 0.2f).OnStart(Note("d start")).OnComplete(Note("d done"));
  ph::Sequence whole = ph::CreateSequence()
                           .Append(tc)
                           .AppendCallback(Note("between"))
                           .AppendInterval(1)
                           .Append(td)
                           .OnComplete(Note("whole done"));
  Frame();
  // Called at 0.1 s, this runs everything left within the call: the 1 s interval takes no frames,
  // and td, which had not begun, still gets its start callback before its completion.
  whole.Complete();
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(events,
            (std::vector<std::pair<int, std::string>>{
                {7, "c done"}, {7, "between"}, {7, "d start"}, {7, "d done"}, {7, "whole done"}}));
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsEverythingAfterIt) {
  float a = 0;
  ph::Sequence seq;
  // The callback captures the variable `seq` by reference, so it must be declared first and
  // assigned here; by the time the callback runs it holds the finished sequence.
  seq = ph::CreateSequence()
            .AppendInterval(0.1f)
            .AppendCallback([&] { seq.Kill(); })
            .Append(Linear(a, 1, 0.1f).OnStart(Note("never")));
  // The kill falls due at 0.1 s, the very moment the appended tween would start, yet its start
  // callback must not run.
  Step(0.1, 3);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, SequencesNestAndDieSilentlyWithTheirTarget) {
  ph::Node& node = engine.CreateNode("n");
  float a = 0;
  ph::Sequence inner = ph::CreateSequence().AppendInterval(0.1f).Append(Linear(a, 1, 0.4f));
  // Nested intervals add up: a starts at 0.1 + 0.1 = 0.2 s, so at 0.3 s it has had 0.1 of its 0.4
  // s.
  ph::Sequence outer = ph::CreateSequence().AppendInterval(0.1f).Append(inner);
  outer.SetTarget(ph::Ref<ph::Object>(node)).OnComplete(Note("done")).OnKill(Note("killed"));
  EXPECT_FLOAT_EQ(outer.Duration(), 0.6f);
  Step(0.1, 3);
  EXPECT_NEAR(a, 0.25f, 1e-4f);
  engine.Destroy(node);
  Step(0.1);  // the node goes at the end of this frame
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Step(0.1, 3);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
  // Unlike Kill(), the loss of the target runs neither OnKill nor OnComplete.
  EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, OnlyAFreshSequenceTakesOnlyFreshTweens) {
  ph::LogCapture capture;
  float a = 0, b = 0;
  ph::Tween played = Linear(a, 1, 1);
  ph::Sequence seq = ph::CreateSequence();
  // This one step makes both refusals below possible: `played` is no longer fresh, and the empty
  // sequence has had its first update.
  Step(0.1);
  const float aAfterOneFrame = a;
  seq.Append(Linear(b, 1, 1));
  EXPECT_TRUE(capture.Contains(ph::LogLevel::Warning,
                               "A sequence can only be built before it plays; the change is "
                               "ignored."));
  ph::Sequence other = ph::CreateSequence().Append(played);
  EXPECT_TRUE(capture.Contains(ph::LogLevel::Warning,
                               "Only a fresh tween can be added to a sequence (this one has "
                               "played, ended or belongs to another sequence); it is ignored."));
  Step(0.1);
  EXPECT_GT(a, aAfterOneFrame);  // the refused tween still plays on its own
  EXPECT_FALSE(seq.IsActive());  // empty: it completed on its first update
  EXPECT_GT(b, 0.0f);            // and the refused child plays on its own too
}

TEST_F(SequenceTest, APulseWithAFlashInsertedAtItsStartEndsWhereItBegan) {
  glm::vec3 scale(1);
  glm::vec4 colour(1, 1, 1, 1);
  const glm::vec4 warning(1, 0, 0, 1);
  ph::Tween pulse =
      ph::TweenTo([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(1.2f), 0.1f)
          .From(glm::vec3(1))
          .SetLoops(2, ph::LoopType::Yoyo);
  // Four cycles of 0.05 s match the pulse's two of 0.1 s, so inserting at 0 doesn't lengthen the
  // sequence. Both counts are even, which brings each yoyo back to its start value.
  ph::Tween flash =
      ph::ColorTo([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, warning, 0.05f)
          .SetLoops(4, ph::LoopType::Yoyo);
  ph::Sequence seq = ph::CreateSequence().Append(pulse).Insert(0, flash);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.2f);
  Step(0.025, 2);
  EXPECT_NEAR(colour.g, 0.0f, 1e-4f);  // red at the end of the flash's first cycle
  // At 0.1 s the flash has finished its second cycle and is white again, just as the pulse reaches
  // its peak.
  Step(0.025, 2);
  EXPECT_NEAR(colour.g, 1.0f, 1e-4f);
  EXPECT_NEAR(scale.x, 1.2f, 1e-4f);
  Step(0.025, 4);
  EXPECT_FALSE(seq.IsActive());
  ExpectVec(scale, glm::vec3(1));
  EXPECT_EQ(colour, glm::vec4(1, 1, 1, 1));
}

}  // namespace
