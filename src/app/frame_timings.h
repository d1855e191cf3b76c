#pragma once
// Per-frame times of a run for --stats: the simulation (the whole engine step less its
// render phase) and the render phase (drawing and presenting), summed up as percentiles.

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
  // for the simulation only.
  void Add(double stepMs, double renderMs);
  size_t Frames() const { return _simMs.size(); }
  // "parkhand: stats frames=N sim_ms p50=... p95=... p99=... max=... render_ms ..." with
  // "render_ms none" when no frame was drawn, then, past the first second,
  // " sim_max_after_1s=... at_frame=K" (frames counted from 1).
  static constexpr size_t kSettlingFrames = 60;
  std::string Format() const;

 private:
  std::vector<double> _simMs;
  std::vector<double> _renderMs;
};

}  // namespace app
