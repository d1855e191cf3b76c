#include "app/run_limit.h"

#include <algorithm>
#include <cmath>

namespace app {

RunLimit::RunLimit(std::optional<uint64_t> frames, std::optional<double> simSeconds,
                   std::optional<double> fixedFrameTime)
    : _frames(frames), _simSeconds(simSeconds) {
  if (_simSeconds && fixedFrameTime && *fixedFrameTime > 0) {
    // The first frame whose end reaches S; the tolerance keeps 0.1 s at 6 frames, not 7.
    const double count = std::ceil(*_simSeconds / *fixedFrameTime - 1e-6);
    const auto simFrames = static_cast<uint64_t>(std::max(0.0, count));
    _frames = _frames ? std::min(*_frames, simFrames) : simFrames;
    _simSeconds.reset();
  }
}

bool RunLimit::Reached(const ph::Clock& clock) const {
  if (_frames && clock.frameCount >= *_frames) return true;
  return _simSeconds && clock.time + 1e-9 >= *_simSeconds;
}

}  // namespace app
