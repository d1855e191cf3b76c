#include "platform/render/mesh.h"

#include <algorithm>

namespace ph {

Mesh::Mesh(MeshData data, std::string name) : _data(std::move(data)), _name(std::move(name)) {
  if (_data.submeshes.empty() && !_data.indices.empty())
    _data.submeshes.push_back({0, static_cast<uint32_t>(_data.indices.size())});
  // The centre is that of the bounding box; the farthest vertex from it then sets the radius.
  _boundsCentre = (_data.BoundsMin() + _data.BoundsMax()) * 0.5f;
  for (const glm::vec3& p : _data.positions)
    _boundsRadius = std::max(_boundsRadius, glm::length(p - _boundsCentre));
}

void Mesh::JoinAtTiniest(Mesh& part, const MeshData& tiniest, float belowPixels, Mesh& small,
                         const MeshData& smallTiniest, const glm::mat4& smallAt) {
  // On-screen sizes go with the radii. With belowPixels 20 and radii 0.4 and 0.1, `small` stops at
  // 0.95 * 20 * 0.1 / 0.4 = 4.75 pixels, when `part` is 19 across.
  part.AddLod(TwoTone(tiniest, smallTiniest, smallAt, part.Name()), belowPixels);
  small.AddLod(Create(MeshData{}, small.Name()),
               0.95f * belowPixels * small.BoundsRadius() / part.BoundsRadius());
}

std::shared_ptr<Mesh> Mesh::TwoTone(const MeshData& first, const MeshData& second,
                                    const glm::mat4& secondAt, std::string name) {
  MeshData d = first;
  d.Append(second, secondAt, true);
  auto mesh = Create(std::move(d), std::move(name));
  // Both parts must have triangles for the colours to split at a vertex.
  if (mesh->SubmeshCount() == 2 && first.TriangleCount() > 0 && second.TriangleCount() > 0)
    mesh->_secondToneVertex = first.VertexCount();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Figure(MeshData data, std::vector<uint8_t> slots, std::string name) {
  // Done before `data` is moved away; vertices without a slot get joint 0, colour 0.
  slots.resize(data.positions.size(), 0);
  auto mesh = Create(std::move(data), std::move(name));
  mesh->_figureSlots = std::move(slots);
  return mesh;
}

std::vector<float> Mesh::LodThresholds() const {
  std::vector<float> out;
  for (const Lod& l : _lods) out.push_back(l.belowPixels);
  return out;
}

void Mesh::AddLod(std::shared_ptr<const Mesh> coarser, float belowPixels) {
  _lods.push_back({belowPixels, std::move(coarser)});
  std::sort(_lods.begin(), _lods.end(),
            [](const Lod& a, const Lod& b) { return a.belowPixels > b.belowPixels; });
}

const Mesh& Mesh::ForScreenSize(float pixels) const {
  const Mesh* chosen = this;
  for (const Lod& l : _lods) {
    if (pixels > l.belowPixels) break;
    chosen = l.mesh.get();
  }
  return *chosen;
}

}  // namespace ph
