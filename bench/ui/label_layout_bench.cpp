// What laying out the world labels costs a frame: LabelLayout::Place for N counter-sized
// labels among the HUD's three panels on a 1920 x 1080 canvas, scattered as a park shows
// them, or all wanted on one point (the worst case: every label searches for room).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ui/label_layout.h"

namespace {

using Box = ui::LabelLayout::Box;

const Box kScreen{{0, 0}, {1920, 1080}};
const std::vector<Box> kPanels = {
    {{750, 934}, {1170, 1044}}, {{24, 944}, {408, 1056}}, {{1584, 964}, {1884, 1044}}};

Box Counter(glm::vec2 centre) {
  return {centre - glm::vec2(115, 42), centre + glm::vec2(115, 42)};
}

void Run(benchmark::State& state, bool onePoint) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 1080.0f);
  std::vector<Box> wanted;
  for (int i = 0; i < state.range(0); ++i)
    wanted.push_back(Counter(onePoint ? glm::vec2(960, 540) : glm::vec2(x(random), y(random))));
  for (auto _ : state) benchmark::DoNotOptimize(ui::LabelLayout::Place(wanted, kPanels, kScreen));
}

void BM_Scattered(benchmark::State& state) {
  Run(state, false);
}
void BM_AllOnOnePoint(benchmark::State& state) {
  Run(state, true);
}

BENCHMARK(BM_Scattered)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(BM_AllOnOnePoint)->Arg(8)->Arg(16)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
