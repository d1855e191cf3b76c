#include "app/frame_timings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<double> OneTo(int n) {
  std::vector<double> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 1.0);
  return v;
}

TEST(FrameTimingsTest, PercentilesAreNearestRankWhateverTheOrder) {
  struct Case {
    std::vector<double> samples;
    app::Percentiles want;
  } cases[] = {
      {{}, {0, 0, 0, 0}},
      {{7}, {7, 7, 7, 7}},
      {OneTo(100), {50, 95, 99, 100}},
      {OneTo(1000), {500, 950, 990, 1000}},
      // One long frame among many short ones shows at the top only.
      {{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30}, {1, 2, 30, 30}},
  };
  for (const Case& c : cases) {
    const app::Percentiles p = app::PercentilesOf(c.samples);
    EXPECT_EQ(p.p50, c.want.p50) << c.samples.size() << " samples";
    EXPECT_EQ(p.p95, c.want.p95) << c.samples.size() << " samples";
    EXPECT_EQ(p.p99, c.want.p99) << c.samples.size() << " samples";
    EXPECT_EQ(p.max, c.want.max) << c.samples.size() << " samples";
  }
}

TEST(FrameTimingsTest, TheRenderPhaseIsTakenOutOfTheStepAndUndrawnFramesCountForTheSimOnly) {
  app::FrameTimings t;
  t.Add(5.0, 4.0);  // 1 ms of simulation, 4 of drawing
  t.Add(2.0, 0.0);  // nothing drawn (in the background)
  t.Add(13.0, 10.0);
  EXPECT_EQ(t.Format(),
            "parkhand: stats frames=3 sim_ms p50=2.000 p95=3.000 p99=3.000 max=3.000 drawn=2 "
            "render_ms p50=4.000 p95=10.000 p99=10.000 max=10.000");
  app::FrameTimings headless;
  headless.Add(0.5, 0.0);
  EXPECT_EQ(headless.Format(),
            "parkhand: stats frames=1 sim_ms p50=0.500 p95=0.500 p99=0.500 max=0.500 drawn=0 "
            "render_ms none");
}

// The loading screen's frames are slow and not play: they stay out of render_ms (a run of
// mostly loading frames would otherwise report the loading screen's times) and are reported
// apart; the simulation keeps them.
TEST(FrameTimingsTest, LoadingFramesAreReportedApartFromTheRenderFigures) {
  app::FrameTimings t;
  t.Add(41.0, 40.0, true);
  t.Add(31.0, 30.0, true);
  t.Add(3.0, 2.0);
  t.Add(5.0, 4.0);
  t.Add(1.0, 0.0, true);  // nothing drawn: neither
  EXPECT_EQ(t.Format(),
            "parkhand: stats frames=5 sim_ms p50=1.000 p95=1.000 p99=1.000 max=1.000 drawn=2 "
            "render_ms p50=2.000 p95=4.000 p99=4.000 max=4.000 "
            "loading_drawn=2 loading_ms p50=30.000 p95=40.000 p99=40.000 max=40.000");
}

TEST(FrameTimingsTest, TheWorstFramePastTheFirstSecondIsNamed) {
  app::FrameTimings t;
  for (int i = 0; i < 100; ++i) t.Add(i == 10 ? 50.0 : i == 70 ? 7.0 : 1.0, 0.0);
  EXPECT_NE(t.Format().find("max=50.000"), std::string::npos) << t.Format();
  EXPECT_NE(t.Format().find(" sim_max_after_1s=7.000 at_frame=71"), std::string::npos)
      << t.Format();
}

}  // namespace
