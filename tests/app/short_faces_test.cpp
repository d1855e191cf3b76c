// Short-faced planes for the fog per vertex: no edge longer than asked, the whole surface,
// facing up, in few faces; the grass's field and skirt meet without cracks.

#include "app/short_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <tuple>

#include <glm/geometric.hpp>

namespace {

using ph::MeshData;

glm::vec3 Corner(const MeshData& m, size_t t, int k) {
  return m.positions[m.indices[t + k]];
}

float LongestEdge(const MeshData& m) {
  float longest = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e)
      longest = std::max(longest, glm::distance(Corner(m, t, e), Corner(m, t, (e + 1) % 3)));
  return longest;
}

// The area seen from above; a face turned over counts against it.
float AreaFacingUp(const MeshData& m) {
  float sum = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    sum +=
        0.5f * glm::cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0)).y;
  return sum;
}

bool AllFaceUp(const MeshData& m) {
  for (size_t t = 0; t < m.indices.size(); t += 3)
    if (glm::cross(Corner(m, t, 1) - Corner(m, t, 0), Corner(m, t, 2) - Corner(m, t, 0)).y <= 0)
      return false;
  return true;
}

struct Case {
  const char* name;
  glm::vec2 size;
  size_t faces;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ShortFacedPlaneTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShortFacedPlaneTest, CoversItsSizeFacingUpInFewShortFaces) {
  const Case& c = GetParam();
  const MeshData m = app::ShortFacedPlane(c.size, 7.5f);
  EXPECT_LE(LongestEdge(m), 7.5f);
  EXPECT_TRUE(AllFaceUp(m));
  EXPECT_NEAR(AreaFacingUp(m), c.size.x * c.size.y, 1e-4f * c.size.x * c.size.y);
  EXPECT_EQ(m.BoundsMin(), glm::vec3(-c.size.x / 2, 0, -c.size.y / 2));
  EXPECT_EQ(m.BoundsMax(), glm::vec3(c.size.x / 2, 0, c.size.y / 2));
  EXPECT_EQ(m.TriangleCount(), c.faces);
  ASSERT_EQ(m.submeshes.size(), 1u);
  EXPECT_EQ(m.submeshes[0].indexCount, m.indices.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortFacedPlaneTest,
                         ::testing::Values(
                             // Cells of 5 m square, diagonal 7.07 m.
                             Case{"plaza", {10, 10}, 2 * 2 * 2},
                             Case{"slice_grass", {80, 80}, 16 * 16 * 2},
                             // One cell across; along, as long as the diagonal allows (6.78 m).
                             Case{"road", {3.2f, 104}, 1 * 16 * 2},
                             Case{"road_crosswise", {104, 3.2f}, 16 * 1 * 2},
                             // Smaller than one cell: one cell.
                             Case{"small", {0.5f, 2}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SidesOf, TheUprightFacesOfTheBoxAlone) {
  const MeshData box = MeshData::Box({10, 0.04f, 6});
  const MeshData sides = app::SidesOf({10, 0.04f, 6});
  EXPECT_EQ(sides.TriangleCount(), 8u);
  EXPECT_EQ(sides.BoundsMin(), box.BoundsMin());
  EXPECT_EQ(sides.BoundsMax(), box.BoundsMax());
  float area = 0;
  for (size_t t = 0; t < sides.indices.size(); t += 3) {
    const glm::vec3 n = glm::cross(Corner(sides, t, 1) - Corner(sides, t, 0),
                                   Corner(sides, t, 2) - Corner(sides, t, 0));
    EXPECT_EQ(n.y, 0);
    // Outward: along the face's normal, away from the middle.
    EXPECT_GT(glm::dot(n, Corner(sides, t, 0)), 0);
    area += 0.5f * glm::length(n);
  }
  EXPECT_NEAR(area, 2 * (10 + 6) * 0.04f, 1e-4f);
}

// Edges by where their ends are, and how many faces run along each, each way.
using Point = std::tuple<float, float, float>;
using Directed = std::pair<Point, Point>;
std::map<Directed, int> DirectedEdges(const MeshData& m) {
  std::map<Directed, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const glm::vec3 a = Corner(m, t, e), b = Corner(m, t, (e + 1) % 3);
      ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
    }
  return edges;
}

TEST(GroundMeshes, TheFieldIsShortFacedAndMeetsTheSkirtWithoutCracks) {
  const glm::vec2 size{116, 158};
  const app::GroundMeshes g = app::BuildGroundMeshes(size, 350, 7.5f);
  EXPECT_LE(LongestEdge(g.field), 7.5f);
  EXPECT_TRUE(AllFaceUp(g.field));
  EXPECT_TRUE(AllFaceUp(g.skirt));
  EXPECT_NEAR(AreaFacingUp(g.field), size.x * size.y, 1);
  for (const float v : {g.skirt.BoundsMin().x, g.skirt.BoundsMin().z}) EXPECT_LE(v, -350);
  for (const float v : {g.skirt.BoundsMax().x, g.skirt.BoundsMax().z}) EXPECT_GE(v, 350);
  // One sheet: every edge is run once each way except round the skirt's outer rim. A skirt
  // whose inner edge skipped the field's border vertices would leave the border unpaired.
  MeshData whole = g.field;
  whole.Append(g.skirt);
  const auto edges = DirectedEdges(whole);
  int rim = 0;
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1);
    if (edges.count({edge.second, edge.first})) continue;
    ++rim;
    const auto [x, y, z] = edge.first;
    EXPECT_GE(std::max(std::abs(x), std::abs(z)), 350) << "an edge inside the grass has no partner";
  }
  EXPECT_GT(rim, 0);
}

}  // namespace
