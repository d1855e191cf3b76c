/*
 * Prints a line of running totals at most once per simulated minute, driven by repeated calls to
 * Sample.
 */
#include "app/soak_stats.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_manager.h"

namespace app {

uint64_t ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The file counts pages: 5000 pages of 4096 bytes give 20000 KiB.
  return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

void SoakStats::Sample(ph::Engine& engine) {
  const double now = engine.GetClock().time;
  // A long jump prints one line, not several: at 185 s with _next at 60, _next moves on to 240.
  if (now < _next) return;
  while (_next <= now) _next += kInterval;
  const auto* tweens = engine.FindSystem<ph::TweenManager>();
  std::printf("parkhand: soak t=%.0f objects=%zu tweens=%zu routines=%zu rss_kb=%llu\n", now,
              ph::Object::LiveCount(), tweens ? tweens->ActiveCount() : size_t{0},
              engine.RunningRoutineCount(), static_cast<unsigned long long>(ResidentKilobytes()));
  // Piped output is buffered, so without the flush a reader would get lines late.
  std::fflush(stdout);
}

}  // namespace app
