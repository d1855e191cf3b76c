#include "platform/render/figure_shape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace ph {
namespace {

// The whole figure at any size is its parts as each would draw then: the same triangles,
// each vertex tagged with its part's joint and colour and placed where the part sits.
TEST(FigureShapeTest, EachStandInIsThePartsAsTheyWouldDrawAtThatSize) {
  auto body = Mesh::Create(MeshData::Sphere(0.5f, 12, 8), "body");
  body->AddLod(Mesh::Create(MeshData::Sphere(0.5f, 6, 4)), 20);
  body->AddLod(Mesh::Create(MeshData::Box(glm::vec3(1.0f))), 8);
  auto hand = Mesh::Create(MeshData::Sphere(0.1f, 8, 6), "hand");
  hand->AddLod(Mesh::Create(MeshData{}), 3);  // too small to see
  const glm::vec3 handAt(0, -0.4f, 0), shoulder(0.6f, 0.3f, 0);
  const std::vector<FigurePart> parts{{0, glm::mat4(1.0f), body, {1}},
                                      {1, glm::translate(glm::mat4(1.0f), handAt), hand, {2}}};
  const FigureShape shape(parts, {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), shoulder)}, 3,
                          60, "figure");

  // Any turn of the arm keeps the hand within the radius.
  EXPECT_GE(shape.Radius(), glm::length(shoulder) + glm::length(handAt) + 0.1f - 1e-4f);
  const float bodyShare = 0.5f / shape.Radius(), handShare = 0.1f / shape.Radius();
  for (float pixels : {1.0f, 10.0f, 25.0f, 39.0f, 41.0f, 59.0f}) {
    const Mesh* whole = shape.ForScreenSize(pixels);
    ASSERT_NE(whole, nullptr) << pixels;
    ASSERT_TRUE(whole->IsFigure());
    const MeshData& b = body->ForScreenSize(pixels * bodyShare).Data();
    const MeshData& h = hand->ForScreenSize(pixels * handShare).Data();
    EXPECT_EQ(whole->Data().TriangleCount(), b.TriangleCount() + h.TriangleCount()) << pixels;
    ASSERT_EQ(whole->Data().VertexCount(), b.VertexCount() + h.VertexCount()) << pixels;
    // Each vertex is one of its part's, placed on its joint, and tagged with both.
    size_t onHand = 0;
    for (size_t v = 0; v < whole->Data().VertexCount(); ++v) {
      const bool hand = whole->FigureSlots()[v] == 1 * 8 + 2;
      EXPECT_TRUE(hand || whole->FigureSlots()[v] == 0 * 8 + 1) << pixels << " " << v;
      onHand += hand;
      float nearest = 1e9f;
      for (const glm::vec3& p : (hand ? h : b).positions)
        nearest =
            std::min(nearest, glm::distance(whole->Data().positions[v], hand ? p + handAt : p));
      EXPECT_LT(nearest, 1e-5f) << pixels << " " << v;
    }
    EXPECT_EQ(onHand, h.VertexCount()) << pixels;
  }
  // Larger, the parts draw themselves.
  EXPECT_EQ(shape.ForScreenSize(61), nullptr);
}

}  // namespace
}  // namespace ph
