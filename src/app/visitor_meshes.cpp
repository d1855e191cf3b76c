#include "app/visitor_meshes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_data.h"

namespace app {

namespace {

using ph::MeshData;

struct StandIn {
  MeshData data;
  float belowPixels;
};

// `fine` while the part is wider on screen than the first stand-in's `belowPixels`, then each
// coarser stand-in in turn. The thresholds keep a coarse silhouette within about a pixel of
// the fine one. The coarsest levels are for a crowd seen whole (the park zoomed out): there a
// part is a few pixels across, and a software rasteriser pays for each triangle in view.
std::shared_ptr<ph::Mesh> WithStandIns(const char* name, MeshData fine,
                                       std::vector<StandIn> standIns) {
  auto mesh = ph::Mesh::Create(std::move(fine), name);
  for (StandIn& s : standIns)
    mesh->AddLod(ph::Mesh::Create(std::move(s.data), name), s.belowPixels);
  return mesh;
}

// `m` without the triangles that face along `away` (a unit direction; those whose normal's
// cosine to it is above `within`), and without the vertices only they used. For faces the figure
// always hides (a top inside the part above it, a sole on the ground): at the small sizes every
// triangle costs, seen or not.
MeshData WithoutFacesAlong(const MeshData& m, const glm::vec3& away, float within = 0.99f) {
  MeshData out;
  std::vector<uint32_t> remap(m.positions.size(), UINT32_MAX);
  auto keep = [&](uint32_t v) {
    if (remap[v] == UINT32_MAX) {
      remap[v] = static_cast<uint32_t>(out.positions.size());
      out.positions.push_back(m.positions[v]);
      out.normals.push_back(m.normals[v]);
    }
    return remap[v];
  };
  std::vector<ph::Submesh> ranges = m.submeshes;
  if (ranges.empty()) ranges.push_back({0, static_cast<uint32_t>(m.indices.size())});
  for (const ph::Submesh& range : ranges) {
    const uint32_t start = static_cast<uint32_t>(out.indices.size());
    for (uint32_t i = range.indexStart; i + 2 < range.indexStart + range.indexCount; i += 3) {
      const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                      c = m.positions[m.indices[i + 2]];
      if (glm::dot(glm::normalize(glm::cross(b - a, c - a)), away) > within) continue;
      for (int k = 0; k < 3; ++k) out.indices.push_back(keep(m.indices[i + k]));
    }
    out.submeshes.push_back({start, static_cast<uint32_t>(out.indices.size()) - start});
  }
  return out;
}

// Where the tiniest stand-ins start (a part's size on screen, in pixels).
constexpr float kTinyTorso = 14;
constexpr float kTinyHead = 9;
constexpr float kTinyArm = 14;
constexpr float kTinyLeg = 18;

}  // namespace

ph::FigureProportions VisitorProportions() {
  ph::FigureProportions p;
  p.scale = kVisitorFigureScale;
  // Stiff forearms and shins keep a visitor to six bodies: a full park stays cheap to step.
  p.knees = false;
  p.elbows = false;
  return p;
}

const VisitorMeshes& SharedVisitorMeshes() {
  // Geometry only (uploads are per renderer), so one set serves every engine of the process.
  static const VisitorMeshes meshes = [] {
    const ph::FigureProportions p = VisitorProportions();
    const float s = p.scale;
    const float spine = p.spine * s, leg = p.hipHeight * s, arm = (p.upperArm + 0.16f) * s;
    const glm::vec3 pelvis{0.28f * s, 0.12f * s, 0.17f * s};
    const glm::vec3 torso{0.30f * s, spine, 0.19f * s};
    const glm::vec3 shoe{0.09f * s, 0.05f * s, 0.16f * s};
    VisitorMeshes m;
    // The pelvis's top is in the torso, and its underside faces the ground between the legs.
    const glm::vec3 up{0, 1, 0}, down{0, -1, 0};
    m.pelvis =
        WithStandIns("Pelvis", MeshData::RoundedBox(pelvis, 0.03f, 1),
                     {{WithoutFacesAlong(WithoutFacesAlong(MeshData::Box(pelvis), up), down), 24}});
    // The torso's underside, its bottom edges' cuts and corners among them, is in the pelvis.
    m.torso =
        WithStandIns("Torso", MeshData::RoundedBox(torso, 0.05f, 2),
                     {{MeshData::RoundedBox(torso, 0.05f, 1), 40},
                      {WithoutFacesAlong(MeshData::ChamferedBox(torso, 0.05f), down, 0.3f), 20},
                      {WithoutFacesAlong(MeshData::Box(torso), down), kTinyTorso}});
    m.head = WithStandIns(
        "HeadBall", MeshData::Sphere(0.12f * s, 10, 7),
        {{MeshData::Sphere(0.12f * s, 7, 5), 24}, {MeshData::Sphere(0.12f * s, 6, 4), 12}});
    m.hair = WithStandIns(
        "Hair", MeshData::Sphere(0.125f * s, 10, 6),
        {{MeshData::Sphere(0.125f * s, 7, 4), 24}, {MeshData::Sphere(0.125f * s, 6, 3), 12}});
    m.arm = WithStandIns("Arm", MeshData::Capsule(0.045f * s, arm, 6, 2),
                         {{MeshData::Capsule(0.045f * s, arm, 4, 1), 20}});
    m.hand = WithStandIns(
        "Hand", MeshData::Sphere(0.045f * s, 6, 4),
        {{MeshData::Sphere(0.045f * s, 4, 3), 10}, {MeshData::Sphere(0.045f * s, 4, 2), 5}});
    // Below 20 px a leg is an open prism from the top of the shoe up to the hip socket: its
    // ends are inside the shoe and the pelvis (that holds for a leg swung well forward), so it
    // needs neither cap.
    const float shoeTop = (kShoeFromFoot.y * s + shoe.y * 0.5f);
    auto shin = [&](int sides) {
      MeshData d;
      d.Append(MeshData::Tube(0.06f * s, leg - shoeTop, sides),
               glm::translate(glm::mat4(1.0f), {0, shoeTop * 0.5f, 0}));
      return d;
    };
    m.leg = WithStandIns("Leg", MeshData::Capsule(0.06f * s, leg, 6, 2), {{shin(4), 20}});
    // A shoe's sole is never seen from above the ground.
    const MeshData shoeBox = WithoutFacesAlong(MeshData::Box(shoe), down);
    m.shoe = WithStandIns("Shoe", MeshData::RoundedBox(shoe, 0.02f, 1), {{shoeBox, 20}});
    // Where the smaller parts sit on the larger's joint, from the larger's centre (as the
    // visitor template places them).
    ph::Mesh::JoinAtTiniest(*m.head, MeshData::Sphere(0.12f * s, 5, 3), kTinyHead, *m.hair,
                            MeshData::Sphere(0.125f * s, 5, 2),
                            glm::translate(glm::mat4(1.0f), kHairFromHead * s) *
                                glm::scale(glm::mat4(1.0f), kHairScale));
    ph::Mesh::JoinAtTiniest(*m.arm, MeshData::Capsule(0.045f * s, arm, 3, 1), kTinyArm, *m.hand,
                            MeshData::Sphere(0.045f * s, 3, 2),
                            glm::translate(glm::mat4(1.0f), {0, -arm * 0.5f, 0}));
    ph::Mesh::JoinAtTiniest(
        *m.leg, shin(3), kTinyLeg, *m.shoe, shoeBox,
        glm::translate(glm::mat4(1.0f), glm::vec3(0, -leg * 0.5f, 0) + kShoeFromFoot * s));
    m.cap = WithStandIns("ParkCap", MeshData::Cylinder(0.13f * s, 0.07f * s, 10),
                         {{MeshData::Cylinder(0.13f * s, 0.07f * s, 6), 24}});
    m.sash = ph::Mesh::Create(MeshData::Box({0.32f * s, 0.06f * s, 0.21f * s}), "ParkSash");
    return m;
  }();
  return meshes;
}

}  // namespace app
