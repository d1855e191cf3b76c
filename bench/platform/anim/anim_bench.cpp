// Cost of posing a crowd: one engine frame with N jointed figures, a third standing, a third
// walking, a third running with the carrying pose.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace {

void BM_AnimateFigures(benchmark::State& state) {
  ph::Engine engine;
  const int n = static_cast<int>(state.range(0));
  size_t footsteps = 0;
  std::vector<ph::Subscription> tokens;
  for (int i = 0; i < n; ++i) {
    ph::Node& root = engine.CreateNode("Figure" + std::to_string(i));
    ph::BuildJointedFigure(root);
    auto& anim = root.AddComponent<ph::Animator>();
    anim.SetFloat("MoveState", (i % 3) * 0.5f);
    anim.SetBool("Carrying", i % 3 == 2);
    tokens.push_back(
        anim.OnAnimationEvent().Subscribe([&](const ph::AnimationEvent&) { ++footsteps; }));
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  state.counters["figures"] = n;
  state.counters["footsteps/frame"] =
      benchmark::Counter(static_cast<double>(footsteps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimateFigures)->Arg(1)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
