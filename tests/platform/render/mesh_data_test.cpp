#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace ph {
namespace {

// Signed volume enclosed by the triangles (divergence theorem): positive only when every
// face is wound outwards, and near the true volume only when the surface has no holes.
float Volume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::dvec3 a = m.positions[m.indices[i]];
    const glm::dvec3 b = m.positions[m.indices[i + 1]];
    const glm::dvec3 c = m.positions[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

struct Shape {
  std::string name;
  MeshData mesh;
  size_t vertices;
  size_t triangles;
  float volume;  // of the ideal solid
  // Fraction; a 12-sided circle holds 4.5 % less than the round one, and so on.
  float volumeTolerance;
  // The point a vertex's normal must point away from.
  std::function<glm::vec3(const glm::vec3&)> core = [](const glm::vec3&) { return glm::vec3(0); };
};

std::vector<Shape> Shapes() {
  const float pi = glm::pi<float>();
  std::vector<Shape> s;
  s.push_back({"box", MeshData::Box({2, 1, 3}), 24, 12, 6, 1e-4f});
  // 6 faces of (2 * (3 + 1))^2 vertices; the volume loses a little at the rounding.
  const float r = 0.2f;
  const float rounded = 2 * 1 * 3 - (8 - 4 * pi / 3) * r * r * r -
                        (4 - pi) * r * r * ((2 - 2 * r) + (1 - 2 * r) + (3 - 2 * r));
  s.push_back(
      {"rounded box", MeshData::RoundedBox({2, 1, 3}, r, 3), 6 * 64, 6 * 49 * 2, rounded, 0.01f});
  // The cuts take r^2 / 2 along each edge and 5/6 r^3 at each corner.
  const float chamfered = 2 * 1 * 3 - 8 * 5.0f / 6 * r * r * r -
                          r * r / 2 * 4 * ((2 - 2 * r) + (1 - 2 * r) + (3 - 2 * r));
  s.push_back({"chamfered box", MeshData::ChamferedBox({2, 1, 3}, r), 24, 44, chamfered, 1e-4f});
  s.push_back(
      {"cylinder", MeshData::Cylinder(0.5f, 2, 24), 4 * 24 + 2, 4 * 24, pi * 0.25f * 2, 0.02f});
  // Open at both ends: the side alone makes two thirds of a solid cylinder's volume sum (its
  // caps the other third).
  s.push_back({"tube", MeshData::Tube(0.5f, 2, 24), 2 * 24, 2 * 24, pi * 0.25f * 2 * 2 / 3, 0.02f,
               [](const glm::vec3& p) { return glm::vec3(0, p.y, 0); }});
  s.push_back(
      {"cone", MeshData::Cone(0.5f, 1.5f, 24), 3 * 24 + 1, 2 * 24, pi * 0.25f * 1.5f / 3, 0.02f});
  s.push_back({"sphere", MeshData::Sphere(1, 24, 16), 24 * 15 + 2, 2 * 24 * 15, 4 * pi / 3, 0.03f});
  // Two caps of 4 rings each plus the straight middle between the two equators.
  s.push_back({"capsule", MeshData::Capsule(0.5f, 2, 16, 4), 16 * 8 + 2, 2 * 16 * 8,
               pi * 0.25f * 1 + 4 * pi / 3 * 0.125f, 0.05f,
               [](const glm::vec3& p) { return glm::vec3(0, glm::clamp(p.y, -0.5f, 0.5f), 0); }});
  s.push_back({"torus", MeshData::Torus(1, 0.25f, 32, 12), 32 * 12, 2 * 32 * 12,
               2 * pi * pi * 1 * 0.25f * 0.25f, 0.06f, [](const glm::vec3& p) {
                 const glm::vec2 d = glm::normalize(glm::vec2(p.x, p.z));
                 return glm::vec3(d.x, 0, d.y);
               }});
  return s;
}

TEST(MeshData, ShapesHaveTheirCountsUnitOutwardNormalsAndVolume) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    const MeshData& m = s.mesh;
    EXPECT_EQ(m.VertexCount(), s.vertices);
    EXPECT_EQ(m.TriangleCount(), s.triangles);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.submeshes.size(), 1u);
    EXPECT_EQ(m.submeshes[0].indexCount, m.indices.size());
    int inward = 0, notUnit = 0, outOfRange = 0, wrongWinding = 0;
    for (size_t i = 0; i < m.positions.size(); ++i) {
      if (std::abs(glm::length(m.normals[i]) - 1.0f) > 1e-4f) ++notUnit;
      if (glm::dot(m.normals[i], m.positions[i] - s.core(m.positions[i])) <= 0) ++inward;
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      if (a >= m.VertexCount() || b >= m.VertexCount() || c >= m.VertexCount()) {
        ++outOfRange;
        continue;
      }
      const glm::vec3 face =
          glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
      if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++wrongWinding;
    }
    EXPECT_EQ(notUnit, 0);
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(wrongWinding, 0);
    EXPECT_NEAR(Volume(m), s.volume, s.volume * s.volumeTolerance);
  }
}

TEST(MeshData, ShapesAreCentredAndSizedAsAsked) {
  struct Case {
    const char* name;
    MeshData mesh;
    glm::vec3 extent;
  };
  const Case cases[] = {
      {"box", MeshData::Box({2, 1, 3}), {2, 1, 3}},
      {"rounded box", MeshData::RoundedBox({2, 1, 3}, 0.3f, 4), {2, 1, 3}},
      {"chamfered box", MeshData::ChamferedBox({2, 1, 3}, 0.3f), {2, 1, 3}},
      {"cylinder", MeshData::Cylinder(0.5f, 2, 16), {1, 2, 1}},
      {"tube", MeshData::Tube(0.5f, 2, 16), {1, 2, 1}},
      {"cone", MeshData::Cone(0.5f, 1.5f, 16), {1, 1.5f, 1}},
      {"sphere", MeshData::Sphere(0.5f, 16, 8), {1, 1, 1}},
      {"capsule", MeshData::Capsule(0.25f, 1.8f, 16, 4), {0.5f, 1.8f, 0.5f}},
      {"plane", MeshData::Plane({4, 6}, 3), {4, 0, 6}},
      {"torus", MeshData::Torus(1, 0.25f, 32, 12), {2.5f, 0.5f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 lo = c.mesh.BoundsMin(), hi = c.mesh.BoundsMax();
    // Rings with an even segment count reach the full radius on x; z may fall a hair short.
    EXPECT_NEAR(glm::distance(hi - lo, c.extent), 0, 0.02f);
    EXPECT_NEAR(glm::length(hi + lo), 0, 0.02f);
  }
}

TEST(MeshData, PlaneFacesUpWithAGridOfQuads) {
  const MeshData m = MeshData::Plane({4, 6}, 3);
  EXPECT_EQ(m.VertexCount(), 16u);
  EXPECT_EQ(m.TriangleCount(), 18u);
  for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]];
    EXPECT_GT(glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a).y,
              0);
  }
}

TEST(MeshData, DegenerateRoundingFallsBackToTheSharpOrFullyRoundShape) {
  // No radius: a plain box.
  EXPECT_EQ(MeshData::RoundedBox({1, 1, 1}, 0, 3).VertexCount(), 24u);
  // A radius larger than the box is clamped: a cube rounded into a sphere-like blob, closed.
  const MeshData blob = MeshData::RoundedBox({1, 1, 1}, 5, 4);
  EXPECT_NEAR(glm::distance(blob.BoundsMax() - blob.BoundsMin(), glm::vec3(1)), 0, 1e-3f);
  EXPECT_NEAR(Volume(blob), 4 * glm::pi<float>() / 3 * 0.125f, 0.03f);
  // A capsule no taller than its width is a sphere.
  const MeshData ball = MeshData::Capsule(0.5f, 0.5f, 16, 4);
  EXPECT_EQ(ball.VertexCount(), 16u * 7 + 2);
  EXPECT_NEAR(ball.BoundsMax().y - ball.BoundsMin().y, 1.0f, 1e-4f);
}

TEST(MeshData, AppendMovesPartsIntoSubmeshesAndKeepsMirroredPartsOutward) {
  MeshData m = MeshData::Box({1, 1, 1});
  m.Append(MeshData::Sphere(0.5f, 8, 4), glm::translate(glm::mat4(1), glm::vec3(0, 2, 0)));
  ASSERT_EQ(m.submeshes.size(), 2u);
  EXPECT_EQ(m.submeshes[0].indexCount, 36u);
  EXPECT_EQ(m.submeshes[1].indexStart, 36u);
  EXPECT_EQ(m.submeshes[1].indexStart + m.submeshes[1].indexCount, m.indices.size());
  EXPECT_NEAR(m.BoundsMax().y, 2.5f, 1e-5f);

  // A mirrored, squashed copy merged into the last submesh still encloses positive volume.
  MeshData mirrored;
  mirrored.Append(MeshData::Box({1, 1, 1}), glm::scale(glm::mat4(1), glm::vec3(-2, 1, 1)), false);
  mirrored.Append(MeshData::Box({1, 1, 1}), glm::translate(glm::mat4(1), glm::vec3(5, 0, 0)),
                  false);
  ASSERT_EQ(mirrored.submeshes.size(), 1u);
  EXPECT_EQ(mirrored.submeshes[0].indexCount, 72u);
  EXPECT_NEAR(Volume(mirrored), 3.0f, 1e-4f);
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_NEAR(glm::length(mirrored.normals[i]), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(mirrored.normals[i], mirrored.positions[i]), 0);
  }
}

}  // namespace
}  // namespace ph
