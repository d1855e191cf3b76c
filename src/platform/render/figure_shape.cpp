#include "platform/render/figure_shape.h"

#include <algorithm>

namespace ph {

namespace {

float MaxScale(const glm::mat4& m) {
  return std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// How large a part is on screen, per pixel of the whole figure: both are spheres at about the
// same distance.
float PartPerFigurePixel(const FigurePart& p, float figureRadius) {
  return p.mesh->BoundsRadius() * MaxScale(p.at) / figureRadius;
}

// Every part as it would draw with the figure `pixels` across, in its joint's space.
std::shared_ptr<Mesh> Assemble(const std::vector<FigurePart>& parts, float pixels,
                               float figureRadius, const std::string& name) {
  MeshData whole;
  std::vector<uint8_t> slots;
  std::vector<int> remap;
  for (const FigurePart& p : parts) {
    const Mesh& drawn = p.mesh->ForScreenSize(pixels * PartPerFigurePixel(p, figureRadius));
    const MeshData& d = drawn.Data();
    const glm::mat3 m(p.at);
    const glm::mat3 normal(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    for (size_t s = 0; s < d.submeshes.size(); ++s) {
      const uint8_t colour = p.colours[std::min(s, p.colours.size() - 1)];
      const auto slot = static_cast<uint8_t>(p.joint * 8 + colour);
      remap.assign(d.positions.size(), -1);
      const Submesh& sub = d.submeshes[s];
      for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; ++i) {
        const uint32_t v = d.indices[i];
        if (remap[v] < 0) {
          remap[v] = static_cast<int>(whole.positions.size());
          whole.positions.push_back(glm::vec3(p.at * glm::vec4(d.positions[v], 1.0f)));
          const glm::vec3 n = v < d.normals.size() ? d.normals[v] : glm::vec3(0, 1, 0);
          whole.normals.push_back(glm::normalize(normal * n));
          slots.push_back(slot);
        }
        whole.indices.push_back(static_cast<uint32_t>(remap[v]));
      }
    }
  }
  return Mesh::Figure(std::move(whole), std::move(slots), name);
}

}  // namespace

FigureShape::FigureShape(std::vector<FigurePart> parts, std::vector<glm::mat4> jointsAt,
                         size_t colours, float upToPixels, const std::string& name)
    : _jointCount(std::min(jointsAt.size(), kMaxJoints)),
      _colourCount(std::min(colours, kMaxColours)) {
  std::erase_if(parts, [this](const FigurePart& p) {
    return !p.mesh || p.colours.empty() || p.joint >= _jointCount ||
           std::any_of(p.colours.begin(), p.colours.end(),
                       [this](uint8_t c) { return c >= _colourCount; });
  });
  // A joint may turn any way, so each vertex may lie as far out as its joint's distance from
  // the centre plus its own from the joint.
  for (const FigurePart& p : parts) {
    const float reach = glm::length(glm::vec3(jointsAt[p.joint][3]));
    for (const glm::vec3& v : p.mesh->Data().positions)
      _radius = std::max(_radius, reach + glm::length(glm::vec3(p.at * glm::vec4(v, 1.0f))));
  }
  if (_radius <= 0) return;

  // Where any part changes to another stand-in, in pixels of the whole figure: between two
  // such sizes the whole figure looks the same.
  std::vector<float> changes;
  for (const FigurePart& p : parts)
    for (float below : p.mesh->LodThresholds()) {
      const float at = below / PartPerFigurePixel(p, _radius);
      if (at < upToPixels) changes.push_back(at);
    }
  changes.push_back(upToPixels);
  std::sort(changes.begin(), changes.end());
  changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
  float from = 0;
  for (float upTo : changes) {
    // Picked inside the span, clear of rounding at its ends.
    _levels.push_back({upTo, Assemble(parts, 0.5f * (from + upTo), _radius, name)});
    from = upTo;
  }
}

const Mesh* FigureShape::ForScreenSize(float pixels) const {
  for (const Level& l : _levels)
    if (pixels <= l.upToPixels) return l.mesh.get();
  return nullptr;
}

}  // namespace ph
