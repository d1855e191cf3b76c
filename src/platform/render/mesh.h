#pragma once
// A mesh shared by every renderer that draws it. It keeps its geometry on the CPU (headless
// runs never touch GL) and the renderer uploads it on the first draw.

#include <memory>
#include <string>

#include "platform/render/mesh_data.h"

namespace ph {

namespace detail {
struct GpuMesh;
}

class Mesh {
 public:
  explicit Mesh(MeshData data, std::string name = {});
  static std::shared_ptr<Mesh> Create(MeshData data, std::string name = {}) {
    return std::make_shared<Mesh>(std::move(data), std::move(name));
  }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return _name; }
  const MeshData& Data() const { return _data; }
  size_t SubmeshCount() const { return _data.submeshes.size(); }
  // A sphere around the mesh's origin-space bounds, for culling.
  const glm::vec3& BoundsCentre() const { return _boundsCentre; }
  float BoundsRadius() const { return _boundsRadius; }

  // The renderer's buffers; it frees them once the mesh is gone.
  const std::shared_ptr<detail::GpuMesh>& Gpu() const { return _gpu; }
  void SetGpu(std::shared_ptr<detail::GpuMesh> gpu) const { _gpu = std::move(gpu); }

 private:
  MeshData _data;
  std::string _name;
  glm::vec3 _boundsCentre{0.0f};
  float _boundsRadius = 0;
  mutable std::shared_ptr<detail::GpuMesh> _gpu;
};

}  // namespace ph
