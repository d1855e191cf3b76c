// How long the music and ambience loops take to synthesise: the work the soundscape's worker
// thread does once at the start of the game.

#include <benchmark/benchmark.h>

#include "platform/audio/clips/loop_clips.h"

namespace {

void BM_MusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ph::LoopClips::Music());
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_AmbienceLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ph::LoopClips::Ambience());
}
BENCHMARK(BM_AmbienceLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
