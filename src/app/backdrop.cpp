#include "app/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace app {

namespace {

// A fixed sequence in [0, 1): the same trees every run, whatever the game's seed.
class Scatter {
 public:
  float Next() {
    _state = _state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
  }
  float Between(float a, float b) { return a + (b - a) * Next(); }

 private:
  uint64_t _state = 0x9e3779b97f4a7c15ull;
};

struct Belt {
  float west, east, south, north;
};

// Walks the rectangle `b` at steps of about `step`, calling `at(x, z)` for each point.
template <typename F>
void AlongEdges(const Belt& b, float step, F at) {
  for (float x = b.west; x < b.east; x += step) at(x, b.south), at(x + step / 2, b.north);
  for (float z = b.south; z < b.north; z += step) at(b.east, z + step / 2), at(b.west, z);
}

// `m` with only the faces `keep(a, b, c)` accepts (one part), and only their vertices: faces
// no camera above the ground sees cost setting up all the same.
template <typename Keep>
ph::MeshData OnlyFaces(const ph::MeshData& m, Keep keep) {
  ph::MeshData out;
  std::vector<uint32_t> remap(m.positions.size(), UINT32_MAX);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t* t = &m.indices[i];
    if (!keep(m.positions[t[0]], m.positions[t[1]], m.positions[t[2]])) continue;
    for (int k = 0; k < 3; ++k) {
      uint32_t& to = remap[t[k]];
      if (to == UINT32_MAX) {
        to = static_cast<uint32_t>(out.positions.size());
        out.positions.push_back(m.positions[t[k]]);
        out.normals.push_back(m.normals[t[k]]);
      }
      out.indices.push_back(to);
    }
  }
  out.submeshes = {{0, static_cast<uint32_t>(out.indices.size())}};
  return out;
}

// A hill is a sphere sunk to below its equator: its lower half is all under the ground.
ph::MeshData HillDome() {
  return OnlyFaces(ph::MeshData::Sphere(1.0f, 20, 10),
                   [](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
                     return std::min({a.y, b.y, c.y}) > -1e-4f;
                   });
}

// A trunk stands on the ground with its top inside the crown: its side alone shows.
ph::MeshData TrunkTube() {
  return OnlyFaces(ph::MeshData::Cylinder(0.22f, 1.0f, 8),
                   [](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
                     return !(a.y == b.y && b.y == c.y);
                   });
}

}  // namespace

void BuildBackdrop(ph::Scene& scene, const GroundsConfig& g) {
  ph::Engine::BuildBatch batch(scene.GetEngine());
  ph::Node& root = scene.CreateNode("Backdrop");
  Scatter rng;
  auto crown = ph::Mesh::Create(ph::MeshData::Cone(1.0f, 1.0f, 10), "tree_crown");
  auto trunk = ph::Mesh::Create(TrunkTube(), "tree_trunk");
  const std::shared_ptr<ph::Material> greens[] = {
      ph::Material::Create({0.20f, 0.46f, 0.26f, 1}, "tree dark"),
      ph::Material::Create({0.28f, 0.56f, 0.28f, 1}, "tree"),
      ph::Material::Create({0.36f, 0.62f, 0.30f, 1}, "tree light")};
  const auto bark = ph::Material::Create({0.45f, 0.32f, 0.22f, 1}, "bark");

  // The road leaves through both gates: the trees stand back from it.
  const float roadClear = g.gateHalfWidth + 3.0f;
  auto tree = [&](float x, float z, float size) {
    if (std::abs(x - g.gateX) < roadClear) return;
    ph::Node& t = root.CreateChild("Tree");
    t.SetPosition({x + rng.Between(-1.2f, 1.2f), 0, z + rng.Between(-1.2f, 1.2f)});
    const float height = size * rng.Between(2.6f, 3.8f), width = size * rng.Between(1.1f, 1.6f);
    ph::Node& stem = t.CreateChild("Trunk");
    stem.SetLocalPosition({0, 0.4f * size, 0});
    stem.SetLocalScale({1, 0.8f * size, 1});
    stem.AddComponent<ph::MeshRenderer>(trunk, bark);
    ph::Node& top = t.CreateChild("Crown");
    top.SetLocalPosition({0, 0.8f * size + height / 2, 0});
    top.SetLocalScale({width, height, width});
    top.AddComponent<ph::MeshRenderer>(crown, greens[static_cast<int>(rng.Next() * 3) % 3]);
  };
  AlongEdges({g.west - 4, g.east + 4, g.south - 4, g.north + 4}, 5.0f,
             [&](float x, float z) { tree(x, z, 1.0f); });
  AlongEdges({g.west - 11, g.east + 11, g.south - 11, g.north + 11}, 8.0f,
             [&](float x, float z) { tree(x, z, 1.5f); });

  // Low hills further out, in the grass's own greens.
  auto dome = ph::Mesh::Create(HillDome(), "hill");
  const std::shared_ptr<ph::Material> hillGreens[] = {
      ph::Material::Create({0.40f, 0.66f, 0.34f, 1}, "hill"),
      ph::Material::Create({0.34f, 0.60f, 0.32f, 1}, "hill dark")};
  int i = 0;
  AlongEdges({g.west - 34, g.east + 34, g.south - 34, g.north + 34}, 22.0f, [&](float x, float z) {
    ph::Node& hill = root.CreateChild("Hill");
    hill.SetPosition({x + rng.Between(-5, 5), -1.5f, z + rng.Between(-5, 5)});
    const float r = rng.Between(14, 22);
    hill.SetLocalScale({r, rng.Between(5, 9), r * rng.Between(0.8f, 1.2f)});
    hill.AddComponent<ph::MeshRenderer>(dome, hillGreens[i++ % 2]);
  });
  batch.Add(root);
}

}  // namespace app
