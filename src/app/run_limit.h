#pragma once
// When a run ends: after --frames N, or after --sim-seconds S. A run that steps a fixed frame
// time (headless, a replay) counts S as whole frames: a sum of frame times drifts (1/60 added
// 1,728,000 times falls short of 28800 s) and would run one frame too many.

#include <cstdint>
#include <optional>

#include "platform/core/clock.h"

namespace app {

class RunLimit {
 public:
  // `fixedFrameTime`: the frame time every step uses, or none when steps follow the wall clock.
  RunLimit(std::optional<uint64_t> frames, std::optional<double> simSeconds,
           std::optional<double> fixedFrameTime);

  // A limit was given at all (otherwise a replay ends the run, or nothing does).
  bool IsSet() const { return _frames || _simSeconds; }
  bool Reached(const ph::Clock& clock) const;

 private:
  std::optional<uint64_t> _frames;
  std::optional<double> _simSeconds;
};

}  // namespace app
