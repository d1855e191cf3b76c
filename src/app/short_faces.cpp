#include "app/short_faces.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace app {

namespace {

// The cells of a short-faced plane: as few along each side as keep the diagonal short.
struct Grid {
  glm::vec2 size;
  int nx = 1, nz = 1;

  Grid(const glm::vec2& s, float maxEdge) : size(s) {
    const auto cells = [](float length, float cell) {
      return std::max(1, static_cast<int>(std::ceil(length / cell - 1e-4f)));
    };
    // Square cells unless a side is narrower than one; then the other side's cells are as
    // long as the diagonal allows.
    const float square = maxEdge / std::sqrt(2.0f);
    nx = cells(size.x, square);
    nz = cells(size.y, square);
    if (nx == 1) nz = cells(size.y, std::sqrt(maxEdge * maxEdge - size.x * size.x));
    if (nz == 1) nx = cells(size.x, std::sqrt(maxEdge * maxEdge - size.y * size.y));
  }
  // One formula for every point, so that meshes built on the same grid share them bit for bit.
  glm::vec3 At(int i, int j) const {
    return {(static_cast<float>(i) / nx - 0.5f) * size.x, 0,
            (static_cast<float>(j) / nz - 0.5f) * size.y};
  }
};

// A face seen from above, whatever order its corners come in (the renderer's front faces
// are wound by the right-hand rule around their normal).
void FaceUp(ph::MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (n.y < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

ph::MeshData PlaneOn(const Grid& g) {
  ph::MeshData m;
  for (int j = 0; j <= g.nz; ++j)
    for (int i = 0; i <= g.nx; ++i)
      m.positions.push_back(g.At(i, j)), m.normals.push_back({0, 1, 0});
  const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (g.nx + 1) + i); };
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      FaceUp(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      FaceUp(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  m.submeshes.push_back({0, static_cast<uint32_t>(m.indices.size())});
  return m;
}

}  // namespace

ph::MeshData ShortFacedPlane(const glm::vec2& size, float maxEdge) {
  return PlaneOn(Grid(size, maxEdge));
}

ph::MeshData SidesOf(const glm::vec3& size) {
  ph::MeshData box = ph::MeshData::Box(size);
  std::vector<uint32_t> sides;
  for (size_t t = 0; t + 2 < box.indices.size(); t += 3)
    if (box.normals[box.indices[t]].y == 0)
      sides.insert(sides.end(), box.indices.begin() + t, box.indices.begin() + t + 3);
  box.indices = std::move(sides);
  box.submeshes = {{0, static_cast<uint32_t>(box.indices.size())}};
  return box;
}

GroundMeshes BuildGroundMeshes(const glm::vec2& size, float reach, float maxEdge) {
  const Grid grid(size, maxEdge);
  GroundMeshes g{PlaneOn(grid), {}};
  // The border, once around, and the same points pushed out to a rectangle as many times the
  // size that its nearer sides are `reach` away.
  std::vector<glm::vec3> border;
  for (int i = 0; i < grid.nx; ++i) border.push_back(grid.At(i, 0));
  for (int j = 0; j < grid.nz; ++j) border.push_back(grid.At(grid.nx, j));
  for (int i = grid.nx; i > 0; --i) border.push_back(grid.At(i, grid.nz));
  for (int j = grid.nz; j > 0; --j) border.push_back(grid.At(0, j));
  const float scale = std::max(1.0f, 2.0f * reach / std::min(size.x, size.y));
  ph::MeshData& s = g.skirt;
  for (const glm::vec3& p : border) s.positions.push_back(p), s.normals.push_back({0, 1, 0});
  for (const glm::vec3& p : border)
    s.positions.push_back(p * scale), s.normals.push_back({0, 1, 0});
  const auto n = static_cast<uint32_t>(border.size());
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t next = (k + 1) % n;
    FaceUp(s, k, next, n + next);
    FaceUp(s, k, n + next, n + k);
  }
  s.submeshes.push_back({0, static_cast<uint32_t>(s.indices.size())});
  return g;
}

}  // namespace app
