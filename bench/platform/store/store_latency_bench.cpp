// The tail of a preference write as a frame feels it: SetInt timed one call at a time over a
// run long enough for the WAL to fill and be checkpointed many times. Reported as counters
// (microseconds): p50, p99, p99.9 and max of single calls.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;

// state.range(0): microseconds of pause between two writes (0: back to back). The game
// writes a few times a second; a pause lets a checkpoint off the thread finish.
void BM_SetIntTail(benchmark::State& state) {
  const auto pause = std::chrono::microseconds(state.range(0));
  const fs::path dir =
      fs::temp_directory_path() / ("parkhand-store-tail-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<double> micros;
  {
    ph::SqlitePrefsStore store(dir);
    if (!store.IsPersistent()) state.SkipWithError("store is not on disk");
    // A finished park's worth of keys, so pages are not all one leaf.
    for (int i = 0; i < 200; ++i) store.SetInt("Building" + std::to_string(i) + "_level", i);
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t value = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      store.SetInt("Building" + std::to_string(value % 200) + "_money", value);
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      ++value;
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
  }
  fs::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}
// 50,000 writes: about fifty checkpoints at SQLite's default of 1000 WAL pages.
BENCHMARK(BM_SetIntTail)->Arg(0)->Iterations(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntTail)->Arg(200)->Iterations(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
