/*
 * Generates simple solids as positions, normals and triangle indices, centred on the origin, and
 * merges meshes. The shape functions add vertices through a Builder, join them by index into
 * quads, bands and fans, and call Finish last to cover the result with one submesh. Cylinders,
 * cones and the sphere-like shapes are stacked from horizontal rings; the boxes are built face by
 * face. Append works directly on the arrays and keeps the submesh ranges in step with the indices.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

namespace ph {

namespace {

constexpr float kTau = glm::two_pi<float>();
constexpr float kPi = glm::pi<float>();

// Adds vertices and triangles; each triangle is wound to face the way its vertex normals
// point, so the shapes below only have to list corners in a consistent order around a face.
class Builder {
 public:
  explicit Builder(MeshData& m) : _m(m) {}

  // The returned index is what the joining methods take. Vertices added in a row get consecutive
  // indices, which Grid, Band and Fan rely on.
  uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
    _m.positions.push_back(p);
    _m.normals.push_back(glm::normalize(n));
    return static_cast<uint32_t>(_m.positions.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3& pa = _m.positions[a];
    const glm::vec3 face = glm::cross(_m.positions[b] - pa, _m.positions[c] - pa);
    // Corners that coincide give no area and no facing. This lets shapes collapse a quad, as
    // ChamferedBox does when its radius reaches half a side, without leaving empty triangles
    // behind.
    if (glm::dot(face, face) == 0.0f) return;
    const glm::vec3 n = _m.normals[a] + _m.normals[b] + _m.normals[c];
    // The cross product points to the side from which a, b, c run counter-clockwise. If that is
    // against the summed normals, swapping two corners turns the triangle round.
    if (glm::dot(face, n) < 0) std::swap(b, c);
    _m.indices.insert(_m.indices.end(), {a, b, c});
  }

  // Corners in order around the quad.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The two halves are wound separately, so the quad's corners may run either way round.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Grid of rows x cols vertices starting at `first`, row-major.
  void Grid(uint32_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        const uint32_t i = first + static_cast<uint32_t>(r * cols + c);
        Quad(i, i + 1, i + 1 + static_cast<uint32_t>(cols), i + static_cast<uint32_t>(cols));
      }
  }

  // Joins two rings of `count` vertices each, wrapping around.
  void Band(uint32_t ringA, uint32_t ringB, int count) {
    for (int i = 0; i < count; ++i) {
      // The last vertex joins back to the first: with a count of 8, vertex 7 pairs with 0.
      const uint32_t j = static_cast<uint32_t>((i + 1) % count);
      const uint32_t ii = static_cast<uint32_t>(i);
      Quad(ringA + ii, ringA + j, ringB + j, ringB + ii);
    }
  }

  // Joins one vertex to a ring of `count` vertices.
  void Fan(uint32_t centre, uint32_t ring, int count) {
    for (int i = 0; i < count; ++i)
      Triangle(centre, ring + static_cast<uint32_t>(i),
               ring + static_cast<uint32_t>((i + 1) % count));
  }

  // Counts the indices present now, so it has to follow the last triangle.
  void Finish() { _m.submeshes = {{0, static_cast<uint32_t>(_m.indices.size())}}; }

 private:
  MeshData& _m;
};

glm::vec3 Axis(int i) {
  glm::vec3 a(0.0f);
  // The remainder lets callers ask for axis + 1 and axis + 2 without wrapping them first.
  a[i % 3] = 1.0f;
  return a;
}

// Horizontal unit direction at a fraction of a full turn.
glm::vec3 Around(int i, int count, float offset = 0) {
  // Runs from +x towards +z: step 1 of 4 is (0, 0, 1). An offset of 0.5 gives the direction
  // halfway to the next step.
  const float a = kTau * (static_cast<float>(i) + offset) / static_cast<float>(count);
  return {std::cos(a), 0.0f, std::sin(a)};
}

// Ring of vertices at height y; normal from the ring direction and a vertical part.
uint32_t Ring(Builder& b, int count, float radius, float y, float normalY, float normalXZ = 1) {
  uint32_t first = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 d = Around(i, count);
    // With normalXZ at 0 the normals are purely vertical, as a flat cap needs; with normalY at 0
    // they point straight outwards, as on a cylinder's side.
    const uint32_t v =
        b.Vertex(d * radius + glm::vec3(0, y, 0), d * normalXZ + glm::vec3(0, normalY, 0));
    if (i == 0) first = v;
  }
  return first;
}

// The cap gets a ring of its own instead of sharing the side's, because the normals differ at the
// rim and sharing would smooth the hard edge. `facing` is 1 for up and -1 for down.
uint32_t FlatCap(Builder& b, int segments, float radius, float y, float facing) {
  const uint32_t centre = b.Vertex({0, y, 0}, {0, facing, 0});
  const uint32_t ring = Ring(b, segments, radius, y, facing, 0);
  b.Fan(centre, ring, segments);
  return centre;
}

}  // namespace

glm::vec3 MeshData::BoundsMin() const {
  // Without this an empty mesh would report the huge starting value of the search as its bounds.
  if (positions.empty()) return glm::vec3(0.0f);
  glm::vec3 lo(std::numeric_limits<float>::max());
  for (const auto& p : positions) lo = glm::min(lo, p);
  return lo;
}

glm::vec3 MeshData::BoundsMax() const {
  if (positions.empty()) return glm::vec3(0.0f);
  glm::vec3 hi(std::numeric_limits<float>::lowest());
  for (const auto& p : positions) hi = glm::max(hi, p);
  return hi;
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform, bool asNewSubmesh) {
  // Both sizes are taken before anything is added: `base` shifts the other mesh's vertex numbers,
  // `firstIndex` the starts of its submeshes.
  const uint32_t base = static_cast<uint32_t>(positions.size());
  const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
  // turns (1, 1, 0) into the direction of (0.5, 1, 0). The transform must be invertible, and
  // `other` needs a normal for each position.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    const uint32_t a = base + other.indices[i];
    uint32_t b = base + other.indices[i + 1];
    uint32_t c = base + other.indices[i + 2];
    // A mirroring transform turns triangles inside out; swapping two corners faces them outwards
    // again.
    if (mirrored) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // Triangles that were here without a submesh get one first, otherwise no range would cover them
  // once the new ones are listed.
  if (submeshes.empty() && firstIndex > 0) submeshes.push_back({0, firstIndex});
  // Merging stretches the last submesh to the new end. If this mesh had neither submeshes nor
  // indices there is nothing to stretch, and it takes over the other's submeshes below.
  if (!asNewSubmesh && !submeshes.empty()) {
    submeshes.back().indexCount =
        static_cast<uint32_t>(indices.size()) - submeshes.back().indexStart;
    return;
  }
  if (other.submeshes.empty()) {
    submeshes.push_back({firstIndex, static_cast<uint32_t>(other.indices.size())});
    return;
  }
  // After 36 existing indices, a submesh {0, 12} becomes {36, 12}.
  for (const Submesh& s : other.submeshes)
    submeshes.push_back({firstIndex + s.indexStart, s.indexCount});
}

MeshData MeshData::Box(const glm::vec3& size) {
  MeshData m;
  Builder b(m);
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // Each face has four vertices of its own, 24 in all, so its normal stays flat up to the edges.
    for (float s : {1.0f, -1.0f}) {
      const glm::vec3 n = Axis(axis) * s;
      const glm::vec3 u = Axis(axis + 1);
      const glm::vec3 v = Axis(axis + 2);
      uint32_t first = 0;
      int k = 0;
      for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        // For size (2, 4, 6), the +x face and c = (-1, 1), this gives (1, -2, 3).
        const uint32_t i = b.Vertex(h * (n + c.x * u + c.y * v), n);
        if (k++ == 0) first = i;
      }
      b.Quad(first, first + 1, first + 2, first + 3);
    }
  }
  b.Finish();
  return m;
}

MeshData MeshData::RoundedBox(const glm::vec3& size, float radius, int segments) {
  const glm::vec3 h = size * 0.5f;
  // A larger radius would make `inner` negative; at the limit the shortest side is all curve.
  const float r = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  if (r <= 0) return Box(size);
  segments = std::max(segments, 1);
  const glm::vec3 inner = h - r;

  // Grid lines along one axis: the rounded band at each end, with angles spaced evenly (a
  // face covers half of each edge's arc, the neighbouring face the other half).
  auto lines = [&](int axis) {
    std::vector<float> out;
    for (int i = 0; i <= segments; ++i) {
      // An offset of r * tan(phi) at depth r tilts the normal by phi. With a half side of 1, r =
      // 0.2 and two segments, the lines lie at -1, -0.883 and -0.8.
      const float phi = glm::quarter_pi<float>() * static_cast<float>(segments - i) / segments;
      out.push_back(-(inner[axis] + r * std::tan(phi)));
    }
    for (int i = 0; i <= segments; ++i) {
      const float phi = glm::quarter_pi<float>() * static_cast<float>(i) / segments;
      const float x = inner[axis] + r * std::tan(phi);
      // When `inner` is 0 on this axis both bands meet in the middle, and the shared line is added
      // once.
      if (x > out.back() + 1e-6f) out.push_back(x);
    }
    return out;
  };

  MeshData m;
  Builder b(m);
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3;
    const int va = (axis + 2) % 3;
    const std::vector<float> us = lines(ua);
    const std::vector<float> vs = lines(va);
    for (float s : {1.0f, -1.0f}) {
      const uint32_t first = static_cast<uint32_t>(m.positions.size());
      for (float v : vs) {
        for (float u : us) {
          glm::vec3 p(0.0f);
          p[axis] = s * h[axis];
          p[ua] = u;
          p[va] = v;
          // q is the nearest point of the inner box, and the vertex goes r away from it towards p.
          // On the flat middle that is p itself; near an edge it is pulled onto the curve.
          // Neighbouring faces reach the same positions and normals along their shared border, so
          // no seam shows.
          const glm::vec3 q = glm::clamp(p, -inner, inner);
          const glm::vec3 n = glm::normalize(p - q);
          b.Vertex(q + n * r, n);
        }
      }
      // v is the outer loop above, so rows count `vs` and columns `us`.
      b.Grid(first, static_cast<int>(vs.size()), static_cast<int>(us.size()));
    }
  }
  b.Finish();
  return m;
}

MeshData MeshData::ChamferedBox(const glm::vec3& size, float radius) {
  const glm::vec3 h = size * 0.5f;
  const float r = std::min(radius, std::min(h.x, std::min(h.y, h.z)));
  if (r <= 0) return Box(size);
  const glm::vec3 inner = h - r;
  MeshData m;
  Builder b(m);
  // Each face has a vertex towards each of the box's 8 corners (bit i of `corner` set: + on
  // axis i), on the face's own plane and `r` in from the edges.
  auto sign = [](int corner, int axis) { return (corner >> axis) & 1 ? 1.0f : -1.0f; };
  uint32_t vertex[3][8] = {};
  for (int axis = 0; axis < 3; ++axis)
    for (int corner = 0; corner < 8; ++corner) {
      glm::vec3 p = inner, n(0.0f);
      for (int i = 0; i < 3; ++i) p[i] *= sign(corner, i);
      // The other two coordinates stay r in from the edges; this one moves out to the face.
      p[axis] = sign(corner, axis) * h[axis];
      n[axis] = sign(corner, axis);
      vertex[axis][corner] = b.Vertex(p, n);
    }
  for (int axis = 0; axis < 3; ++axis) {
    const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
    // `side` selects the lower or upper face, and adding u, then v, then dropping u walks round
    // it. For axis 0 and its upper side the corners are 1, 3, 7, 5.
    for (int side : {0, 1 << axis}) {
      const uint32_t* f = vertex[axis];
      b.Quad(f[side], f[side | u], f[side | u | v], f[side | v]);
    }
  }
  // The cut along each edge joins the two faces' vertices beside it.
  for (int along = 0; along < 3; ++along) {
    const int a = (along + 1) % 3, c = (along + 2) % 3, step = 1 << along;
    for (int corner = 0; corner < 8; ++corner) {
      // Starting at the end whose bit is clear visits each edge once, four per direction. The cuts
      // reuse the faces' vertices, so the shading blends across them.
      if (corner & step) continue;
      b.Quad(vertex[a][corner], vertex[a][corner | step], vertex[c][corner | step],
             vertex[c][corner]);
    }
  }
  // The three faces' vertices at a corner close the gap left between the edge cuts.
  for (int corner = 0; corner < 8; ++corner)
    b.Triangle(vertex[0][corner], vertex[1][corner], vertex[2][corner]);
  b.Finish();
  return m;
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  MeshData m;
  Builder b(m);
  const uint32_t bottom = Ring(b, segments, radius, -hh, 0);
  const uint32_t top = Ring(b, segments, radius, hh, 0);
  b.Band(bottom, top, segments);
  // The caps come with their own vertices, so the side keeps its outward normals.
  FlatCap(b, segments, radius, hh, 1);
  FlatCap(b, segments, radius, -hh, -1);
  b.Finish();
  return m;
}

MeshData MeshData::Tube(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  Builder b(m);
  const uint32_t bottom = Ring(b, segments, radius, -height * 0.5f, 0);
  // No caps are added, so both ends stay open.
  b.Band(bottom, Ring(b, segments, radius, height * 0.5f, 0), segments);
  b.Finish();
  return m;
}

MeshData MeshData::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  // The side's normal leans up by the slope: (height, radius) across and up, normalised.
  const float len = std::sqrt(height * height + radius * radius);
  // Radius 3 and height 4 give a length of 5, so the normal goes 0.8 across and 0.6 up. Radius and
  // height must not both be 0.
  const float across = height / len;
  const float up = radius / len;
  MeshData m;
  Builder b(m);
  const uint32_t ring = Ring(b, segments, radius, -hh, up, across);
  // One tip per side segment, so each keeps the normal of the middle of its face.
  const uint32_t tips = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < segments; ++i)
    b.Vertex({0, hh, 0}, Around(i, segments, 0.5f) * across + glm::vec3(0, up, 0));
  for (int i = 0; i < segments; ++i)
    b.Triangle(ring + static_cast<uint32_t>(i), ring + static_cast<uint32_t>((i + 1) % segments),
               tips + static_cast<uint32_t>(i));
  FlatCap(b, segments, radius, -hh, -1);
  b.Finish();
  return m;
}

namespace {

// Rows of a sphere-like surface from the top pole down; each row is a ring at polar angle
// theta, moved up or down by `lift`.
struct LatitudeRow {
  float theta;
  float lift;
};

// Needs at least one row, ordered from top to bottom. The poles are single vertices moved by the
// lift of the first and last rows, so they stay in line with their caps.
MeshData LatitudeMesh(float radius, int segments, const std::vector<LatitudeRow>& rows) {
  MeshData m;
  Builder b(m);
  const float top = rows.front().lift;
  const float bottom = rows.back().lift;
  const uint32_t north = b.Vertex({0, radius + top, 0}, {0, 1, 0});
  std::vector<uint32_t> rings;
  for (const LatitudeRow& row : rows) {
    const float s = std::sin(row.theta);
    const float c = std::cos(row.theta);
    // Sine and cosine give both the ring's place and its normal; the lift shifts the ring but
    // leaves the normal alone.
    rings.push_back(Ring(b, segments, radius * s, radius * c + row.lift, c, s));
  }
  const uint32_t south = b.Vertex({0, -radius + bottom, 0}, {0, -1, 0});
  b.Fan(north, rings.front(), segments);
  for (size_t i = 0; i + 1 < rings.size(); ++i) b.Band(rings[i], rings[i + 1], segments);
  b.Fan(south, rings.back(), segments);
  b.Finish();
  return m;
}

}  // namespace

MeshData MeshData::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<LatitudeRow> rows;
  // Rows 0 and `rings` would be the poles, which LatitudeMesh adds itself. The minimum of two
  // rings leaves one row, the equator.
  for (int j = 1; j < rings; ++j) rows.push_back({kPi * static_cast<float>(j) / rings, 0});
  return LatitudeMesh(radius, segments, rows);
}

MeshData MeshData::Capsule(float radius, float height, int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  // `height` includes the caps: height 2 and radius 0.5 lift the cap centres to 0.5 and the tips
  // to 1. Below twice the radius the lift is 0 and the result is a sphere.
  const float lift = std::max(height * 0.5f - radius, 0.0f);
  std::vector<LatitudeRow> rows;
  const float step = glm::half_pi<float>() / static_cast<float>(ringsPerCap);
  // The upper cap includes its equator; the lower one repeats it only if there is a straight
  // middle.
  for (int j = 1; j <= ringsPerCap; ++j) rows.push_back({step * static_cast<float>(j), lift});
  // The straight middle is the band between the two equators; without one they coincide.
  for (int j = lift > 0 ? 0 : 1; j < ringsPerCap; ++j)
    rows.push_back({glm::half_pi<float>() + step * static_cast<float>(j), -lift});
  return LatitudeMesh(radius, segments, rows);
}

MeshData MeshData::Plane(const glm::vec2& size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  MeshData m;
  Builder b(m);
  // One more vertex than cells per side; size.y is the extent along z.
  const int n = subdivisions + 1;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float fx = static_cast<float>(x) / subdivisions - 0.5f;
      const float fz = static_cast<float>(z) / subdivisions - 0.5f;
      b.Vertex({fx * size.x, 0, fz * size.y}, {0, 1, 0});
    }
  b.Grid(0, n, n);
  b.Finish();
  return m;
}

MeshData MeshData::Torus(float majorRadius, float minorRadius, int majorSegments,
                         int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  MeshData m;
  Builder b(m);
  for (int i = 0; i < majorSegments; ++i) {
    const glm::vec3 d = Around(i, majorSegments);
    for (int j = 0; j < minorSegments; ++j) {
      const float psi = kTau * static_cast<float>(j) / minorSegments;
      // n goes round the tube's cross-section, in the plane of d and the vertical, so it serves as
      // both the offset from the tube's centre line and the normal.
      const glm::vec3 n = d * std::cos(psi) + glm::vec3(0, std::sin(psi), 0);
      b.Vertex(d * majorRadius + n * minorRadius, n);
    }
  }
  for (int i = 0; i < majorSegments; ++i) {
    const uint32_t a = static_cast<uint32_t>(i * minorSegments);
    // The last cross-section joins the first to close the ring, while Band closes each tube
    // section.
    const uint32_t c = static_cast<uint32_t>(((i + 1) % majorSegments) * minorSegments);
    b.Band(a, c, minorSegments);
  }
  b.Finish();
  return m;
}

}  // namespace ph
