#pragma once
// --soak-stats: once every simulated minute, what the running game holds (live engine
// objects, active tweens, running routines, resident memory), one line each to stdout:
//   parkhand: soak t=60 objects=N tweens=N routines=N rss_kb=N
// scripts/soak reads them to check that a long run stays flat.

#include <cstdint>

namespace ph {
class Engine;
}

namespace app {

class SoakStats {
 public:
  static constexpr double kInterval = 60.0;  // simulated seconds between lines
  // Prints a line when the clock has passed the next whole interval.
  void Sample(ph::Engine& engine);

 private:
  double _next = kInterval;
};

// The process's resident set in KiB (from /proc/self/statm), 0 if it cannot be read.
uint64_t ResidentKilobytes();

}  // namespace app
