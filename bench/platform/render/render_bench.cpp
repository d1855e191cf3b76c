// A crowded park at 1280 x 720: 500 walking figures of 12 parts each, their blob shadows,
// buildings and cash bills. Reports the median frame rate, the median CPU time of a frame and
// the render phase per frame. Needs a display (run it under xvfb-run).
//
//   render_bench [--benchmark_filter=...]   PARKHAND_BENCH_SCREENSHOT=file.png to keep a frame
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/figure_shape.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/frame_samples.h"

namespace {

using namespace ph;

glm::vec4 Rgb(int hex) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1};
}

// A figure part at two levels of detail: `fine` while it is wider than `belowPixels` on
// screen, `coarse` below.
std::shared_ptr<Mesh> Part(MeshData fine, MeshData coarse, float belowPixels, const char* name) {
  auto mesh = Mesh::Create(std::move(fine), name);
  mesh->AddLod(Mesh::Create(std::move(coarse), name), belowPixels);
  return mesh;
}

glm::mat4 Offset(glm::vec3 by) {
  return glm::translate(glm::mat4(1.0f), by);
}

// A figure is about 650 triangles and 12 parts close up, and 208 triangles and 10 parts once
// it is small (its eyes left out). At the sizes of a park seen whole (a body below 22 px) it
// is 138 triangles: a six-sided body with its belt as a band, a five-sided head wearing its
// cap, three-sided limbs, and each leg wearing its shoe, all drawn as one instance.
struct FigureKit {
  // Where the small parts sit on the ones they ride on, as BuildFigure places them.
  static constexpr glm::vec3 kBeltOnBody{0, -0.15f, 0};
  static constexpr glm::vec3 kCapOnHead{0, 0.17f, 0};
  static constexpr glm::vec3 kShoeOnLeg{0, -0.21f, 0.04f};

  std::shared_ptr<Mesh> body =
      Part(MeshData::Capsule(0.22f, 0.7f, 10, 2), MeshData::Capsule(0.22f, 0.7f, 6, 1), 24, "body");
  std::shared_ptr<Mesh> head =
      Part(MeshData::Sphere(0.2f, 10, 6), MeshData::Sphere(0.2f, 6, 4), 16, "head");
  std::shared_ptr<Mesh> cap =
      Part(MeshData::Cone(0.2f, 0.18f, 10), MeshData::Cone(0.2f, 0.18f, 6), 16, "cap");
  std::shared_ptr<Mesh> arm =
      Part(MeshData::Capsule(0.06f, 0.38f, 6, 1), MeshData::Capsule(0.06f, 0.38f, 4, 1), 12, "arm");
  std::shared_ptr<Mesh> leg =
      Part(MeshData::Capsule(0.06f, 0.38f, 6, 1), MeshData::Capsule(0.06f, 0.38f, 4, 1), 12, "leg");
  std::shared_ptr<Mesh> shoe = Part(MeshData::RoundedBox({0.12f, 0.07f, 0.2f}, 0.03f, 1),
                                    MeshData::Box({0.12f, 0.07f, 0.2f}), 12, "shoe");
  // Eyes of a pixel or two are left out.
  std::shared_ptr<Mesh> eye = Part(MeshData::Sphere(0.03f, 5, 3), MeshData{}, 3, "eye");
  std::shared_ptr<Mesh> belt =
      Part(MeshData::Torus(0.2f, 0.03f, 12, 4), MeshData::Torus(0.2f, 0.03f, 8, 3), 16, "belt");
  std::shared_ptr<const FigureShape> whole;  // made with the first figure
  std::shared_ptr<Material> skin = Material::Create(Rgb(0xf2c6a0), "skin");
  std::shared_ptr<Material> dark = Material::Create(Rgb(0x2b2d42), "dark");
  std::shared_ptr<Material> trousers = Material::Create(Rgb(0x3d5a80), "trousers");
  std::vector<std::shared_ptr<Material>> shirts{
      Material::Create(Rgb(0xef476f)), Material::Create(Rgb(0xffd166)),
      Material::Create(Rgb(0x06d6a0)), Material::Create(Rgb(0x118ab2)),
      Material::Create(Rgb(0xf78c6b)), Material::Create(Rgb(0x9b5de5))};

  FigureKit() {
    // The belt's band sits on the body's six sides, a little outside them.
    Mesh::JoinAtTiniest(*body, MeshData::Capsule(0.22f, 0.7f, 6, 1), 22, *belt,
                        MeshData::Tube(0.23f, 0.06f, 6), Offset(kBeltOnBody));
    Mesh::JoinAtTiniest(*head, MeshData::Sphere(0.2f, 5, 3), 13, *cap,
                        MeshData::Cone(0.2f, 0.18f, 5), Offset(kCapOnHead));
    Mesh::JoinAtTiniest(*leg, MeshData::Capsule(0.06f, 0.38f, 3, 1), 12, *shoe,
                        MeshData::Box({0.12f, 0.07f, 0.2f}), Offset(kShoeOnLeg));
    arm->AddLod(Mesh::Create(MeshData::Capsule(0.06f, 0.38f, 3, 1), "arm"), 12);
  }
};

// A figure's colours, in the order its whole-figure stand-in numbers them.
enum FigureColour : uint8_t { kShirt, kSkin, kCapColour, kTrousers, kDark, kFigureColours };

// One visitor: 12 parts under a root that walks. A part that wears a smaller one at its
// tiniest has the small one's colour second. Once its body is below 22 px the figure is drawn
// whole, one instance (FigureRenderer), each part at the stand-in it would pick itself.
Node& BuildFigure(Engine& e, FigureKit& k, int index) {
  Node& root = e.CreateNode("visitor");
  const std::vector<std::shared_ptr<Material>> colours{
      k.shirts[static_cast<size_t>(index) % k.shirts.size()], k.skin,
      k.shirts[static_cast<size_t>(index + 2) % k.shirts.size()], k.trousers, k.dark};
  std::vector<FigurePart> shapeParts;
  std::vector<Ref<MeshRenderer>> renderers;
  auto part = [&](const char* name, const std::shared_ptr<Mesh>& mesh,
                  std::vector<uint8_t> colourIndices, glm::vec3 pos, glm::vec3 euler = {}) {
    Node& n = e.CreateNode(name, &root);
    n.SetLocalPosition(pos);
    n.SetLocalEulerAngles(euler);
    std::vector<std::shared_ptr<Material>> mats;
    for (uint8_t c : colourIndices) mats.push_back(colours[c]);
    renderers.emplace_back(n.AddComponent<MeshRenderer>(mesh, std::move(mats)));
    shapeParts.push_back({0, n.LocalToWorld(), mesh, std::move(colourIndices)});
    return pos;
  };
  const glm::vec3 body = part("body", k.body, {kShirt, kDark}, {0, 0.75f, 0});
  const glm::vec3 head = part("head", k.head, {kSkin, kCapColour}, {0, 1.3f, 0});
  part("cap", k.cap, {kCapColour}, head + FigureKit::kCapOnHead);
  part("arm L", k.arm, {kSkin}, {-0.27f, 0.8f, 0}, {0, 0, -12});
  part("arm R", k.arm, {kSkin}, {0.27f, 0.8f, 0}, {0, 0, 12});
  const glm::vec3 legL = part("leg L", k.leg, {kTrousers, kDark}, {-0.1f, 0.25f, 0});
  const glm::vec3 legR = part("leg R", k.leg, {kTrousers, kDark}, {0.1f, 0.25f, 0});
  part("shoe L", k.shoe, {kDark}, legL + FigureKit::kShoeOnLeg);
  part("shoe R", k.shoe, {kDark}, legR + FigureKit::kShoeOnLeg);
  part("eye L", k.eye, {kDark}, {-0.07f, 1.33f, 0.18f});
  part("eye R", k.eye, {kDark}, {0.07f, 1.33f, 0.18f});
  part("belt", k.belt, {kDark}, body + FigureKit::kBeltOnBody);
  // Every figure's parts sit alike (the root is at the origin while it is built), so the
  // first one's make the shape: first its radius, then the size that puts the body at 22 px.
  if (!k.whole) {
    const FigureShape probe(shapeParts, {glm::mat4(1.0f)}, kFigureColours, 0, "figure");
    k.whole = std::make_shared<const FigureShape>(
        std::move(shapeParts), std::vector<glm::mat4>{glm::mat4(1.0f)}, kFigureColours,
        22 * probe.Radius() / k.body->BoundsRadius(), "figure");
  }
  root.AddComponent<FigureRenderer>(k.whole, std::vector<Ref<Node>>{root}, colours,
                                    std::move(renderers));
  Node& shadow = e.CreateNode("shadow", &root);
  shadow.SetLocalPosition({0, 0.01f, 0});
  shadow.AddComponent<SpriteRenderer>(glm::vec4(0.1f, 0.12f, 0.2f, 0.35f), glm::vec2(0.8f));
  return root;
}

void BuildPark(Engine& e) {
  Node& ground = e.CreateNode("ground");
  ground.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Plane({120, 120}, 1)),
                                    Material::Create(Rgb(0x8fc97a), "grass"));
  auto path = Material::Create(Rgb(0xe9dcc0), "path");
  Node& walk = e.CreateNode("path");
  walk.SetPosition({0, 0.005f, 0});
  walk.AddComponent<MeshRenderer>(Mesh::Create(MeshData::Box({34, 0.01f, 28})), path);

  auto wall = Mesh::Create(MeshData::RoundedBox({5, 3, 4}, 0.25f, 2), "house");
  auto roof = Mesh::Create(MeshData::Cone(3.6f, 2.0f, 6), "roof");
  auto walls = Material::Create(Rgb(0xfdf0d5));
  auto roofs = Material::Create(Rgb(0xc0392b));
  for (int i = 0; i < 8; ++i) {
    Node& b = e.CreateNode("building");
    b.SetPosition({-21.0f + static_cast<float>(i) * 6, 0, 18});
    Node& w = e.CreateNode("walls", &b);
    w.SetLocalPosition({0, 1.5f, 0});
    w.AddComponent<MeshRenderer>(wall, walls);
    Node& r = e.CreateNode("roof", &b);
    r.SetLocalPosition({0, 4.0f, 0});
    r.AddComponent<MeshRenderer>(roof, roofs);
  }
  auto bill = Mesh::Create(MeshData::Box({0.5f, 0.04f, 0.25f}), "bill");
  auto cash = Material::Create(Rgb(0x52b788), "cash");
  for (int i = 0; i < 60; ++i) {
    Node& c = e.CreateNode("cash");
    c.SetPosition({16 + static_cast<float>(i % 3) * 0.55f,
                   0.03f + static_cast<float>(i / 6) * 0.05f,
                   -8 + static_cast<float>((i / 3) % 2) * 0.3f});
    c.AddComponent<MeshRenderer>(bill, cash);
  }
}

// 500 figures walking about; returns their roots.
std::vector<Node*> BuildCrowd(Engine& e, FigureKit& kit) {
  std::vector<Node*> roots;
  for (int i = 0; i < 500; ++i) {
    Node& f = BuildFigure(e, kit, i);
    f.SetPosition({-15.0f + static_cast<float>(i % 25) * 1.25f, 0,
                   -11.0f + static_cast<float>(i / 25) * 1.2f});
    f.SetEulerAngles({0, static_cast<float>((i * 37) % 360), 0});
    roots.push_back(&f);
  }
  return roots;
}

void Walk(const std::vector<Node*>& roots, double t) {
  for (size_t i = 0; i < roots.size(); ++i) {
    Node& n = *roots[i];
    const float phase = static_cast<float>(t * 2.0 + static_cast<double>(i) * 0.37);
    glm::vec3 p = n.Position();
    p.y = std::abs(std::sin(phase * 3.0f)) * 0.06f;
    n.SetPosition(p);
    n.SetEulerAngles({0, static_cast<float>(i * 37 % 360) + std::sin(phase) * 20.0f, 0});
  }
}

// Both benchmarks look at the same park: a window without vsync, the park, the crowd and
// the camera. False (and the benchmark skipped) without a display.
bool OpenPark(benchmark::State& state, Engine& engine, FigureKit& kit, int msaaSamples,
              std::vector<Node*>& crowd) {
  log::SetStderrEnabled(false);
  WindowSettings ws;
  ws.vsync = false;
  ws.msaaSamples = msaaSamples;
  if (!engine.System<RenderSystem>().Open(ws)) {
    state.SkipWithError("no window: run under xvfb-run");
    return false;
  }
  BuildPark(engine);
  crowd = BuildCrowd(engine, kit);
  Node& camNode = engine.CreateNode("camera");
  camNode.SetPosition({0, 22, -30});
  camNode.LookAt({0, 0, -1});
  camNode.AddComponent<Camera>().SetFieldOfView(45);
  return true;
}

void BM_Park500Figures(benchmark::State& state) {
  Engine engine;
  RenderSystem& rs = engine.System<RenderSystem>();
  FigureKit kit;
  std::vector<Node*> crowd;
  if (!OpenPark(state, engine, kit, static_cast<int>(state.range(0)), crowd)) return;
  Node& fx = engine.CreateNode("fx");
  fx.SetPosition({0, 1, -4});
  auto& burst = fx.AddComponent<ParticleSystem>();

  double t = 0;
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);  // warm up: uploads, shader variants
  // A whole frame: walking, the engine step, drawing and presenting.
  bench::FrameSamples samples;
  for (auto _ : state) {
    samples.Begin();
    t += 1.0 / 60;
    Walk(crowd, t);
    if (state.iterations() % 30 == 0) burst.Play();
    engine.Step(1.0 / 60);
    samples.End(rs);
  }
  samples.Report(state, rs);
}
BENCHMARK(BM_Park500Figures)->Arg(0)->Arg(4)->Iterations(300)->Unit(benchmark::kMillisecond);

// The renderer's own CPU work for the same crowd, without the GPU: gathering 6,000 parts,
// batching and sorting them. Submit and BeginFrame only, so no GL call is timed.
void BM_Gather500Figures(benchmark::State& state) {
  Engine engine;
  RenderSystem& rs = engine.System<RenderSystem>();
  FigureKit kit;
  std::vector<Node*> crowd;
  if (!OpenPark(state, engine, kit, WindowSettings{}.msaaSamples, crowd)) return;
  engine.Step(1.0 / 60);
  auto renderers = engine.FindComponents<MeshRenderer>();
  Renderer& r = *rs.GetRenderer();
  const CameraView view = Camera::Main()->View();
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    Walk(crowd, t);
    r.BeginFrame(view, glm::vec4(1));
    for (MeshRenderer* m : renderers)
      r.Submit(*m->GetMesh(), m->SharedMaterials(), m->GetNode().LocalToWorld());
    benchmark::DoNotOptimize(r.Stats());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(renderers.size()));
}
BENCHMARK(BM_Gather500Figures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
