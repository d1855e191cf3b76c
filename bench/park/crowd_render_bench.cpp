// 500 of the game's own visitors (the visitor template: shared meshes, stand-ins when small)
// at 1280 x 720, seen as the render benchmark's crowd is: the median frame rate, the median
// wall time of the render phase, and what was drawn. Needs a display (run it under xvfb-run).
//
//   crowd_render_bench   PARKHAND_BENCH_SCREENSHOT=file.png to keep a frame

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_manager.h"
#include "support/frame_samples.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void BM_Park500Visitors(benchmark::State& state) {
  ph::log::SetStderrEnabled(false);
  ph::Engine engine;
  ph::Random::Seed(7);
  ph::TweenManager::Of(engine);
  ph::RenderSystem& rs = engine.System<ph::RenderSystem>();
  ph::WindowSettings ws;
  ws.vsync = false;
  ws.msaaSamples = static_cast<int>(state.range(0));
  if (!rs.Open(ws)) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  ph::Node& ground = engine.CreateNode("ground");
  ground.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ph::MeshData::Plane({120, 120}, 1)),
                                        ph::Material::Create({0.56f, 0.79f, 0.48f, 1}, "grass"));
  std::vector<ph::Node*> crowd;
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 at(-15.0f + static_cast<float>(i % 25) * 1.25f, 0,
                       -11.0f + static_cast<float>(i / 25) * 1.2f);
    crowd.push_back(
        &engine.Instantiate(ph::Template{"Visitor" + std::to_string(i), app::BuildVisitor}, at));
  }
  ph::Node& camNode = engine.CreateNode("camera");
  camNode.SetPosition({0, 22, -30});
  camNode.LookAt({0, 0, -1});
  camNode.AddComponent<ph::Camera>().SetFieldOfView(45);

  for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // warm up: uploads, shader variants
  bench::FrameSamples samples;
  double t = 0;
  for (auto _ : state) {
    samples.Begin();
    t += kFrame;
    for (size_t i = 0; i < crowd.size(); ++i) {
      const float phase = static_cast<float>(t * 2.0 + static_cast<double>(i) * 0.37);
      crowd[i]->SetEulerAngles({0, static_cast<float>(i * 37 % 360) + std::sin(phase) * 20.0f, 0});
    }
    engine.Step(kFrame);
    samples.End(rs);
  }
  samples.Report(state, rs);
}
BENCHMARK(BM_Park500Visitors)->Arg(0)->Arg(4)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
