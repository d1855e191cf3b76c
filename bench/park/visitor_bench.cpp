// What visitors cost a frame: walking by tween, following a crowd point, and lying limp on the
// carried stack (six bodies each, four of them simulated).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/tween/tween_manager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct Park {
  Park() {
    ph::Random::Seed(7);
    ph::TweenManager::Of(engine);
  }
  park::Customer& Visitor(int i, const glm::vec3& at) {
    ph::Node& n =
        engine.Instantiate(ph::Template{"Visitor" + std::to_string(i), app::BuildVisitor}, at);
    return *n.GetComponent<park::Customer>();
  }
  ph::Engine engine;
};

// Visitors pacing between two points, each walk started when the last one ends.
void BM_WalkingVisitors(benchmark::State& state) {
  Park park;
  const int n = static_cast<int>(state.range(0));
  std::vector<park::Customer*> visitors;
  for (int i = 0; i < n; ++i)
    visitors.push_back(
        &park.Visitor(i, {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}));
  park.engine.Step(kFrame);
  std::vector<ph::Tween> walks(visitors.size());
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < visitors.size(); ++i) {
      if (walks[i].IsActive()) continue;
      const float side = (frame / 7 + static_cast<int>(i)) % 2 == 0 ? 3.0f : -3.0f;
      walks[i] =
          visitors[i]->Moving()->GoTo(visitors[i]->GetNode().Position() + glm::vec3(side, 0, 0));
    }
    park.engine.Step(kFrame);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WalkingVisitors)->Arg(10)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);

// Limp visitors hanging from a moving carrier, as on the stack.
void BM_LimpVisitors(benchmark::State& state) {
  Park park;
  const int n = static_cast<int>(state.range(0));
  ph::Node& carrier = park.engine.CreateNode("Carrier");
  std::vector<park::Customer*> visitors;
  for (int i = 0; i < n; ++i) visitors.push_back(&park.Visitor(i, {0, 1.5f + 0.3f * i, 0}));
  park.engine.Step(kFrame);
  for (park::Customer* c : visitors) {
    c->ChangeStateToActiveRagdoll();
    c->GetNode().SetParent(&carrier, true);
    c->GetNode().SetLocalEulerAngles({-90, 0, 90});
  }
  float x = 0;
  for (auto _ : state) {
    x += 5.0f * static_cast<float>(kFrame);
    carrier.SetPosition({x, 0, 0});
    park.engine.Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LimpVisitors)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// A bus load: 20 new visitors made in one frame among `range(0)` already in the park, and
// their first frame; they are destroyed again outside the timing.
void BM_BusOfNewVisitors(benchmark::State& state) {
  Park park;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i)
    park.Visitor(i, {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
  park.engine.Step(kFrame);
  int next = n;
  for (auto _ : state) {
    std::vector<ph::Node*> bus;
    for (int i = 0; i < 20; ++i) bus.push_back(&park.Visitor(next++, {0, 0, -5.0f - i}).GetNode());
    park.engine.Step(kFrame);
    state.PauseTiming();
    for (ph::Node* v : bus) park.engine.Destroy(*v);
    park.engine.Step(kFrame);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BusOfNewVisitors)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
