#include "park/rounded_mesh.h"

#include <algorithm>

namespace park {

namespace {
constexpr float kOneStepBelowRadiusPixels = 3.0f;
constexpr float kChamferBelowRadiusPixels = 1.2f;
}  // namespace

ph::MeshData RoundedOrChamfered(const glm::vec3& size, float radius, int segments) {
  return segments > 0 ? ph::MeshData::RoundedBox(size, radius, segments)
                      : ph::MeshData::ChamferedBox(size, radius);
}

std::shared_ptr<ph::Mesh> WithRoundingStandIns(const std::string& name, float radius,
                                               const std::function<ph::MeshData(int)>& build) {
  auto mesh = ph::Mesh::Create(build(3), name);
  // The renderer picks a stand-in by the bounding sphere's diameter on screen.
  const float diametersPerRadius = 2.0f * mesh->BoundsRadius() / radius;
  mesh->AddLod(ph::Mesh::Create(build(1), name), diametersPerRadius * kOneStepBelowRadiusPixels);
  mesh->AddLod(ph::Mesh::Create(build(0), name), diametersPerRadius * kChamferBelowRadiusPixels);
  return mesh;
}

std::shared_ptr<ph::Mesh> RoundedBoxMesh(const std::string& name, const glm::vec3& size,
                                         float radius) {
  // A box too thin for its radius is rounded by half its thickness.
  const float r = std::min(radius, 0.5f * std::min(size.x, std::min(size.y, size.z)));
  return WithRoundingStandIns(
      name, r, [&](int segments) { return RoundedOrChamfered(size, radius, segments); });
}

}  // namespace park
