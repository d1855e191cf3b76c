#include "park/rounded_mesh.h"

#include <gtest/gtest.h>

#include "park/bus_builder.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"

namespace park {
namespace {

// The on-screen size (the bounding sphere's diameter, as the renderer measures it) at which
// the rounding's radius is `radiusPixels` across.
float PixelsFor(const ph::Mesh& mesh, float radius, float radiusPixels) {
  return 2.0f * mesh.BoundsRadius() / radius * radiusPixels;
}

TEST(RoundedBoxMeshTest, StepsDownOnlyOnceTheRoundingIsAFewPixelsWide) {
  struct Case {
    glm::vec3 size;
    float radius;
  };
  // A kiosk counter, an attendant's vest, a bus stop's roof, a radius past half the thickness.
  for (const Case& c : {Case{{1.8f, 0.16f, 0.5f}, 0.04f}, Case{{0.48f, 0.5f, 0.3f}, 0.05f},
                        Case{{2.3f, 0.16f, 3.8f}, 0.06f}, Case{{1.0f, 0.1f, 1.0f}, 0.3f}}) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << "x" << c.size.z);
    const auto mesh = RoundedBoxMesh("box", c.size, c.radius);
    const float r = std::min(c.radius, 0.5f * std::min(c.size.x, std::min(c.size.y, c.size.z)));
    const size_t smooth = ph::MeshData::RoundedBox(c.size, c.radius).TriangleCount();
    const size_t oneStep = ph::MeshData::RoundedBox(c.size, c.radius, 1).TriangleCount();
    const size_t chamfered = ph::MeshData::ChamferedBox(c.size, c.radius).TriangleCount();
    EXPECT_EQ(mesh->ForScreenSize(1e6f).Data().TriangleCount(), smooth);
    EXPECT_EQ(mesh->ForScreenSize(PixelsFor(*mesh, r, 3.5f)).Data().TriangleCount(), smooth);
    EXPECT_EQ(mesh->ForScreenSize(PixelsFor(*mesh, r, 2.0f)).Data().TriangleCount(), oneStep);
    EXPECT_EQ(mesh->ForScreenSize(PixelsFor(*mesh, r, 1.0f)).Data().TriangleCount(), chamfered);
    EXPECT_LT(oneStep, smooth);
    // Each stand-in fills the same box, so the outline stays where it was.
    for (float px : {2.0f, 1.0f}) {
      const ph::MeshData& coarse = mesh->ForScreenSize(PixelsFor(*mesh, r, px)).Data();
      EXPECT_NEAR(glm::distance(coarse.BoundsMin(), mesh->Data().BoundsMin()), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::distance(coarse.BoundsMax(), mesh->Data().BoundsMax()), 0.0f, 1e-5f);
    }
  }
}

// The renderer colours a stand-in's parts by index with the bus's materials: every stand-in
// must have the same parts, in the same order, each with fewer or as many faces.
TEST(RoundedBoxMeshTest, EveryBusSharesOneMeshWhoseStandInsKeepItsParts) {
  ph::Engine engine;
  ph::Node& a = engine.CreateNode("BusA");
  ph::Node& b = engine.CreateNode("BusB");
  BuildBus(a);
  BuildBus(b);
  const auto* look = a.FindChild("Model")->GetComponent<ph::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetMesh(), b.FindChild("Model")->GetComponent<ph::MeshRenderer>()->GetMesh());
  const ph::Mesh& bus = *look->GetMesh();
  ASSERT_EQ(look->SharedMaterials().size(), bus.SubmeshCount());
  ASSERT_TRUE(bus.HasLods());
  const ph::Mesh* previous = &bus;
  for (float px = 400; px > 1; px *= 0.8f) {
    const ph::Mesh& drawn = bus.ForScreenSize(px);
    if (&drawn == previous) continue;
    SCOPED_TRACE(px);
    ASSERT_EQ(drawn.SubmeshCount(), bus.SubmeshCount());
    for (size_t i = 0; i < bus.SubmeshCount(); ++i)
      EXPECT_LE(drawn.Data().submeshes[i].indexCount, previous->Data().submeshes[i].indexCount);
    EXPECT_LT(drawn.Data().TriangleCount(), previous->Data().TriangleCount());
    previous = &drawn;
  }
  EXPECT_NE(previous, &bus);
}

}  // namespace
}  // namespace park
