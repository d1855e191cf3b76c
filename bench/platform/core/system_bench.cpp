// Reaching what belongs to the running engine (a service, the store, the random source) costs
// one look-up through the current engine each time: here with 32 systems in the engine.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

template <int N>
struct Filler : ph::EngineSystem {
  explicit Filler(ph::Engine&) {}
  int value = N;
};

template <int... N>
void MakeFillers(ph::Engine& engine, std::integer_sequence<int, N...>) {
  (engine.System<Filler<N>>(), ...);
}

void BM_SystemOfTheCurrentEngine(benchmark::State& state) {
  ph::Engine engine;
  MakeFillers(engine, std::make_integer_sequence<int, 32>{});
  for (auto _ : state) benchmark::DoNotOptimize(ph::Engine::Current().System<Filler<17>>().value);
}
BENCHMARK(BM_SystemOfTheCurrentEngine);

void BM_RandomDraw(benchmark::State& state) {
  ph::Engine engine;
  MakeFillers(engine, std::make_integer_sequence<int, 32>{});
  for (auto _ : state) benchmark::DoNotOptimize(ph::Random::Range(0, 100));
}
BENCHMARK(BM_RandomDraw);

}  // namespace
