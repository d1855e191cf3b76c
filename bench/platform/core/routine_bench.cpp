// Resuming many waiting routines: a crowded park runs one routine per queue, ride and visitor.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

struct Waiter : ph::Component {
  ph::Routine EveryFrame() {
    while (true) co_await ph::NextFrame();
  }
  ph::Routine Sleeps() {
    while (true) co_await ph::WaitSeconds(1000);
  }
};

// 10,000 routines that all resume every frame.
void BM_Resume10kRoutines(benchmark::State& state) {
  ph::Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto& w = engine.CreateNode("n").AddComponent<Waiter>();
    w.StartRoutine(w.EveryFrame());
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on a long timer: the cost of checking and not resuming.
void BM_Check10kWaitingRoutines(benchmark::State& state) {
  ph::Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto& w = engine.CreateNode("n").AddComponent<Waiter>();
    w.StartRoutine(w.Sleeps());
  }
  for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_Check10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// An empty frame: the floor of a headless run.
void BM_EmptyFrame(benchmark::State& state) {
  ph::Engine engine;
  for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
