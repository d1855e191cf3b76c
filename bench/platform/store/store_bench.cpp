// The cost of one preference write and one read on a real file, as the game pays them: each
// set is its own committed statement, each get a query.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder per benchmark on the temp file system (a real disk file, not :memory:).
class BenchStore {
 public:
  explicit BenchStore(const char* name)
      : _dir(fs::temp_directory_path() / ("parkhand-store-bench-" + std::to_string(getpid())) /
             name) {
    fs::remove_all(_dir);
    store = std::make_unique<ph::SqlitePrefsStore>(_dir);
  }
  ~BenchStore() {
    store.reset();
    fs::remove_all(_dir.parent_path());
  }

  std::unique_ptr<ph::SqlitePrefsStore> store;

 private:
  fs::path _dir;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore bench("set");
  if (!bench.store->IsPersistent()) state.SkipWithError("store is not on disk");
  int32_t value = 0;
  for (auto _ : state) bench.store->SetInt("Coaster_money", value++);
  benchmark::DoNotOptimize(bench.store->GetInt("Coaster_money", 0));
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  BenchStore bench("get");
  if (!bench.store->IsPersistent()) state.SkipWithError("store is not on disk");
  // A store with as many keys as a finished park holds, so the lookup is not a one-row scan.
  for (int i = 0; i < 200; ++i) bench.store->SetInt("Building" + std::to_string(i) + "_level", i);
  bench.store->SetInt("Coaster_money", 1250);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt("Coaster_money", 0));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
