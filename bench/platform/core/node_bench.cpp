// A crowd's transform work per frame, without drawing: 500 figures shaped as the game's
// visitors (28 nodes: a root, a model, seven joints, fourteen parts, four effect anchors and a
// shadow). Each frame every root turns, the joints take a new pose, then the drawn parts'
// world matrices are read, as the renderer reads them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace {

struct Figure {
  ph::Node* root;
  std::vector<ph::Node*> joints;
  std::vector<ph::Node*> drawn;
};

Figure BuildFigure(ph::Engine& engine, int i) {
  Figure f;
  f.root = &engine.CreateNode("Visitor");
  f.root->SetPosition({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)});
  ph::Node& model = f.root->CreateChild("Model");
  ph::Node& hips = model.CreateChild("Hips");
  ph::Node& spine = hips.CreateChild("Spine");
  ph::Node& head = spine.CreateChild("Head");
  f.joints = {&hips, &spine, &head};
  for (ph::Node* side : {&spine, &spine, &hips, &hips})
    f.joints.push_back(&side->CreateChild("Limb"));
  // Pelvis, torso, head, hair; a hand or a shoe below each arm and leg; a cap and a sash that
  // stay hidden (made, never read).
  const auto part = [](ph::Node& joint, bool drawn, std::vector<ph::Node*>& out) {
    ph::Node& p = joint.CreateChild("Part");
    p.SetLocalPosition({0, -0.1f, 0});
    if (drawn) out.push_back(&p);
  };
  for (ph::Node* j : {&hips, &spine, &head, &head}) part(*j, true, f.drawn);
  for (size_t j = 3; j < f.joints.size(); ++j) {
    part(*f.joints[j], true, f.drawn);
    part(*f.joints[j], true, f.drawn);
  }
  part(head, false, f.drawn);
  part(spine, false, f.drawn);
  for (int e = 0; e < 4; ++e) f.root->CreateChild("Effect").SetLocalPosition({0, 2, 0});
  f.drawn.push_back(&f.root->CreateChild("Shadow"));
  return f;
}

void BM_CrowdTransformsPerFrame(benchmark::State& state) {
  ph::Engine engine;
  std::vector<Figure> crowd;
  for (int i = 0; i < 500; ++i) crowd.push_back(BuildFigure(engine, i));
  // A second of poses, worked out beforehand: what is timed is the nodes' own work.
  constexpr int kFrames = 60;
  std::vector<glm::quat> turns, poses;
  for (int frame = 0; frame < kFrames; ++frame)
    for (int k = 0; k < 8; ++k) {
      const float phase = static_cast<float>(frame) * 0.21f + static_cast<float>(k);
      turns.push_back(ph::EulerToQuat({0, std::sin(phase) * 20.0f, 0}));
      poses.push_back(ph::EulerToQuat({std::sin(phase) * 30.0f, 0, 0}));
    }
  int frame = 0;
  glm::mat4 sum(0.0f);
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    for (size_t i = 0; i < crowd.size(); ++i) {
      const size_t at = static_cast<size_t>(frame) * 8 + i % 8;
      crowd[i].root->SetRotation(turns[at]);
      for (ph::Node* joint : crowd[i].joints) joint->SetLocalRotation(poses[at]);
    }
    for (const Figure& f : crowd)
      for (const ph::Node* n : f.drawn) sum += n->LocalToWorld();
    benchmark::DoNotOptimize(sum);
  }
  state.counters["nodes"] = static_cast<double>(crowd.size() * 28);
}
BENCHMARK(BM_CrowdTransformsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
