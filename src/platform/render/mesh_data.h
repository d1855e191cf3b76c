#pragma once
// Mesh geometry on the CPU: positions, per-vertex normals, triangles and submeshes, and the
// primitive shapes the park is built of. Every shape is centred on its origin; triangles are
// wound so that the cross product of (b - a) and (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace ph {

struct Submesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<uint32_t> indices;  // three per triangle
  // Index ranges drawn with material 0, 1, ... of a renderer.
  std::vector<Submesh> submeshes;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;

  // Appends `other` moved by `transform`; as a submesh of its own, or merged into the last.
  void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f),
              bool asNewSubmesh = true);

  // 24 vertices, a flat normal per face.
  static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
  // A box whose edges and corners are rounded with `radius` in `segments` steps.
  static MeshData RoundedBox(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.1f,
                             int segments = 3);
  // A box whose edges are cut off `radius` deep, flat: 24 vertices and 44 triangles. Each
  // vertex keeps its face's normal, so the light rolls over the cut edges as over rounded
  // ones: a rounded box's stand-in for when it is a few pixels across.
  static MeshData ChamferedBox(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.1f);
  // Upright along y.
  static MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // A cylinder's side without its caps: a band around something (a belt on a body).
  static MeshData Tube(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Upright along y; height is end to end, so at least 2 * radius.
  static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                          int ringsPerCap = 6);
  // In the xz plane facing +y.
  static MeshData Plane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
  // Lying in the xz plane around the y axis.
  static MeshData Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 24,
                        int minorSegments = 12);
};

}  // namespace ph
