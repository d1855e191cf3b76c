// One physics step of 300 dynamic bodies tumbling onto the ground and each other, with the
// node sync both ways and the trigger pass (one zone the pile falls through).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

void BM_Step300Bodies(benchmark::State& state) {
  ph::log::SetStderrEnabled(false);
  ph::Engine engine;
  auto& world = ph::PhysicsWorld::Of(engine);
  auto& zone = engine.CreateNode("Zone");
  zone.SetPosition({0, 1, 0});
  auto& box = zone.AddComponent<ph::BoxCollider>();
  box.SetSize({6, 2, 6});
  box.SetTrigger(true);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& node = engine.CreateNode("Body" + std::to_string(i));
    node.SetPosition(
        {float(i % 10) - 4.5f, 1.0f + float(i / 100) * 1.2f, float((i / 10) % 10) - 4.5f});
    if (i % 2) {
      node.AddComponent<ph::SphereCollider>().SetRadius(0.4f);
    } else {
      node.AddComponent<ph::BoxCollider>().SetSize({0.7f, 0.7f, 0.7f});
    }
    node.AddComponent<ph::Rigidbody>();
  }
  world.Flush();
  // Let the pile settle a little so the timing covers resting contacts, not free fall only.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);
  state.counters["bodies"] = double(world.RigidbodyCount());
  state.counters["in_zone"] = double(world.TriggerContactCount());
}
BENCHMARK(BM_Step300Bodies)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
