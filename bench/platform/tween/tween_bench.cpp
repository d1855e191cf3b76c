// One tween update of 10,000 running moves, each on its own node: the cost the tween phase
// adds to a frame when a crowd of that size is walking. Run with
//   --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// for the median; each iteration is one update of all 10,000.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"

namespace {

void BM_UpdateRunningMoves(benchmark::State& state) {
  ph::log::SetStderrEnabled(false);
  const int count = static_cast<int>(state.range(0));
  const bool parented = state.range(1) != 0;
  ph::Engine engine;
  ph::Node& root = engine.CreateNode("root");
  root.SetPosition({1, 0, 1});
  std::vector<ph::Tween> tweens;
  tweens.reserve(count);
  for (int i = 0; i < count; ++i) {
    ph::Node& n = parented ? root.CreateChild("n") : engine.CreateNode("n");
    n.SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    // Endless yoyo so every tween stays running however long the benchmark takes.
    tweens.push_back(
        ph::MoveTo(n, n.Position() + glm::vec3(0, 0, 5), 2.0f).SetLoops(-1, ph::LoopType::Yoyo));
  }
  ph::TweenManager& manager = engine.System<ph::TweenManager>();
  manager.Update(1.0f / 60);  // first update reads the start values
  for (auto _ : state) {
    manager.Update(1.0f / 60);
    benchmark::ClobberMemory();
  }
  if (manager.ActiveCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_UpdateRunningMoves)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"tweens", "parented"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
