#pragma once
// Per-frame times of a run for --stats: the simulation (the whole engine step less its
// render phase) and the render phase (drawing and presenting), summed up as percentiles. The
// frames drawn while the loading screen shows are not play: their render times are summed up
// apart.

#include <string>
#include <vector>

namespace app {

struct Percentiles {
  double p50 = 0, p95 = 0, p99 = 0, max = 0;
};

// Nearest-rank percentiles of `samples` (all zero when empty).
Percentiles PercentilesOf(std::vector<double> samples);

class FrameTimings {
 public:
  // renderMs: 0 when the frame drew nothing (headless, in the background); such frames count
  // for the simulation only. loading: the loading screen was on this frame.
  void Add(double stepMs, double renderMs, bool loading = false);
  size_t Frames() const { return _simMs.size(); }
  // "parkhand: stats frames=N sim_ms p50=... p95=... p99=... max=... render_ms ..." with
  // "render_ms none" when no frame of play was drawn, then " loading_drawn=M loading_ms p50=...
  // p95=... p99=... max=..." when the loading screen was drawn, then, past the first second,
  // " sim_max_after_1s=... at_frame=K" (frames counted from 1).
  static constexpr size_t kSettlingFrames = 60;
  std::string Format() const;

 private:
  std::vector<double> _simMs;
  std::vector<double> _renderMs;
  std::vector<double> _loadingMs;
};

}  // namespace app
