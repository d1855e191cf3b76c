/*
 * Collects simulation and render times frame by frame and sums them up as one line of text. Add
 * sorts each frame's times into separate lists, and Format takes percentiles of each.
 */
#include "app/frame_timings.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace app {

Percentiles PercentilesOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const auto rank = [&](double p) {
    // The rank counts from 1. With 10 samples, p50 gives rank 5 (index 4), and p95 gives 9.5,
    // rounded up to rank 10, the largest sample.
    const auto i = static_cast<size_t>(std::ceil(p * static_cast<double>(samples.size())));
    return samples[std::clamp<size_t>(i, 1, samples.size()) - 1];
  };
  return {rank(0.50), rank(0.95), rank(0.99), samples.back()};
}

void FrameTimings::Add(double stepMs, double renderMs, bool loading) {
  // Held at zero, in case the two separately measured times make the render phase look longer than
  // the step.
  _simMs.push_back(std::max(stepMs - renderMs, 0.0));
  if (renderMs > 0) (loading ? _loadingMs : _renderMs).push_back(renderMs);
}

std::string FrameTimings::Format() const {
  const auto part = [](const char* name, const std::vector<double>& v) {
    if (v.empty()) return fmt::format("{} none", name);
    const Percentiles p = PercentilesOf(v);
    return fmt::format("{} p50={:.3f} p95={:.3f} p99={:.3f} max={:.3f}", name, p.p50, p.p95, p.p99,
                       p.max);
  };
  // The worst frame once loading and first uses are over: the first second at 60 frames a
  // second left out, and which frame it was, to find it again in a replay.
  size_t worst = kSettlingFrames;
  // With 60 frames or fewer the loop never runs and worst stays past the end, so the figure is
  // left out below. On a tie the earliest frame is kept.
  for (size_t i = kSettlingFrames; i < _simMs.size(); ++i)
    if (_simMs[i] > _simMs[worst]) worst = i;
  const std::string after =
      worst < _simMs.size()
          ? fmt::format(" sim_max_after_1s={:.3f} at_frame={}", _simMs[worst], worst + 1)
          : std::string();
  const std::string loading =
      _loadingMs.empty()
          ? std::string()
          : fmt::format(" loading_drawn={} {}", _loadingMs.size(), part("loading_ms", _loadingMs));
  return fmt::format("parkhand: stats frames={} {} drawn={} {}{}{}", _simMs.size(),
                     part("sim_ms", _simMs), _renderMs.size(), part("render_ms", _renderMs),
                     loading, after);
}

}  // namespace app
