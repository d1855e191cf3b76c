// The small visitor leaves out faces it says are hidden: each must stay inside the part next to
// it, or a crowd seen from afar shows holes.

#include "app/visitor_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/visitor_template.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween_manager.h"

namespace {

using ph::MeshData;

const ph::MeshRenderer& RendererOf(const ph::Node& root, const std::shared_ptr<ph::Mesh>& mesh) {
  for (const ph::MeshRenderer* r : root.GetComponentsInChildren<ph::MeshRenderer>(true))
    if (r->GetMesh() == mesh) return *r;
  ADD_FAILURE() << "no part drawn with " << mesh->Name();
  return *root.GetComponentInChildren<ph::MeshRenderer>(true);
}

// Whether `world` lies inside (or on) the box of `part`'s fine mesh.
bool Inside(const ph::MeshRenderer& part, const glm::vec3& world) {
  const glm::vec3 p = glm::vec3(part.GetNode().WorldToLocal() * glm::vec4(world, 1.0f));
  const MeshData& box = part.GetMesh()->Data();
  const glm::vec3 lo = box.BoundsMin() - 1e-3f, hi = box.BoundsMax() + 1e-3f;
  return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

glm::vec3 World(const ph::MeshRenderer& part, const glm::vec3& local) {
  return glm::vec3(part.GetNode().LocalToWorld() * glm::vec4(local, 1.0f));
}

// The vertices of submesh `s`.
std::vector<glm::vec3> VerticesOf(const MeshData& m, size_t s) {
  std::vector<glm::vec3> out;
  const ph::Submesh& range = m.submeshes.at(s);
  for (uint32_t i = range.indexStart; i < range.indexStart + range.indexCount; ++i)
    out.push_back(m.positions[m.indices[i]]);
  return out;
}

TEST(VisitorMeshesTest, TheFacesASmallVisitorLeavesOutAreInsideTheNextPart) {
  ph::Engine engine;
  ph::TweenManager::Of(engine);
  ph::Node& root = engine.Instantiate(ph::Template{"Visitor", app::BuildVisitor}, {3, 0, 2});
  const app::VisitorMeshes& meshes = app::SharedVisitorMeshes();
  const ph::MeshRenderer& pelvis = RendererOf(root, meshes.pelvis);
  const ph::MeshRenderer& torso = RendererOf(root, meshes.torso);
  const ph::MeshRenderer& leg = RendererOf(root, meshes.leg);

  // The pelvis's top, at any of its corners, is in the torso.
  const glm::vec3 lo = meshes.pelvis->Data().BoundsMin(), hi = meshes.pelvis->Data().BoundsMax();
  for (float x : {lo.x, hi.x})
    for (float z : {lo.z, hi.z}) EXPECT_TRUE(Inside(torso, World(pelvis, {x, hi.y, z})));
  // The torso's lowest level ends in the pelvis.
  const MeshData& tinyTorso = meshes.torso->ForScreenSize(0).Data();
  EXPECT_TRUE(Inside(pelvis, World(torso, {0, tinyTorso.BoundsMin().y, 0})));

  // Below 20 px the leg is open at both ends: its top is in the pelvis with the leg swung either
  // way as in a stride, and its foot ends in the shoe, between its sole and its top.
  const ph::MeshRenderer& shoe = RendererOf(root, meshes.shoe);
  ph::Node& joint = *leg.GetNode().Parent();
  auto byY = [](const glm::vec3& a, const glm::vec3& b) { return a.y < b.y; };
  for (float pixels : {19.0f, 0.0f}) {
    const std::vector<glm::vec3> shin = VerticesOf(meshes.leg->ForScreenSize(pixels).Data(), 0);
    const float top = std::max_element(shin.begin(), shin.end(), byY)->y;
    const float ankle = std::min_element(shin.begin(), shin.end(), byY)->y;
    for (float swing : {0.0f, 30.0f, -30.0f}) {
      joint.SetLocalEulerAngles({swing, 0, 0});
      for (const glm::vec3& v : shin) {
        if (v.y > top - 1e-4f) EXPECT_TRUE(Inside(pelvis, World(leg, v))) << pixels << " " << swing;
        if (v.y > ankle + 1e-4f) continue;
        const glm::vec3 inShoe =
            glm::vec3(shoe.GetNode().WorldToLocal() * glm::vec4(World(leg, v), 1.0f));
        EXPECT_LE(inShoe.y, meshes.shoe->Data().BoundsMax().y + 1e-4f) << pixels;
        EXPECT_GT(inShoe.y, meshes.shoe->Data().BoundsMin().y) << pixels;
      }
    }
  }
}

}  // namespace
