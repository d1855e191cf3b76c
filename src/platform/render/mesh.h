#pragma once
// A mesh shared by every renderer that draws it. It keeps its geometry on the CPU (headless
// runs never touch GL) and the renderer uploads it on the first draw.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

  // A coarser stand-in drawn once the mesh looks no more than `belowPixels` across on screen
  // (its bounding sphere's diameter: far away, or through a wide lens). Renderers colour its
  // submeshes by index, as the mesh's: it has the same ones in the same order (a two-tone one
  // may add a second); a mesh without any (MeshData{}) draws nothing from there on. Several
  // may be added.
  void AddLod(std::shared_ptr<const Mesh> coarser, float belowPixels);
  bool HasLods() const { return !_lods.empty(); }
  // This mesh or the coarsest stand-in whose threshold `pixels` is within.
  const Mesh& ForScreenSize(float pixels) const;

  // Two parts of a figure that hang on one node (an arm and its hand), as one mesh of two
  // submeshes that the renderer draws in one instanced call, each vertex in the colour of the
  // material of its own part: a software rasteriser pays for every instance it draws. `second`
  // is placed by `secondAt` in the first one's space.
  static std::shared_ptr<Mesh> TwoTone(const MeshData& first, const MeshData& second,
                                       const glm::mat4& secondAt, std::string name = {});
  // At its tiniest (below `belowPixels`), `part` and the smaller `small` that rides on it (a
  // hand on its arm) become one two-tone stand-in of `tiniest` and `smallTiniest` (placed by
  // `smallAt`), one instance instead of two. `small` then draws nothing; it stops a little
  // after the pair starts, as both sizes fall with the distance together, so for a moment it
  // is drawn twice (unseen) rather than missing.
  static void JoinAtTiniest(Mesh& part, const MeshData& tiniest, float belowPixels, Mesh& small,
                            const MeshData& smallTiniest, const glm::mat4& smallAt);
  bool IsTwoTone() const { return _secondToneVertex > 0; }
  // The first vertex of the second part (0: not two-tone).
  size_t SecondToneVertex() const { return _secondToneVertex; }

  // A whole figure's stand-in (see FigureShape): vertex i hangs on joint slots[i] / 8 and
  // takes the figure's colour slots[i] % 8. Drawn only through Renderer::SubmitFigure.
  static std::shared_ptr<Mesh> Figure(MeshData data, std::vector<uint8_t> slots,
                                      std::string name = {});
  bool IsFigure() const { return !_figureSlots.empty(); }
  const std::vector<uint8_t>& FigureSlots() const { return _figureSlots; }
  // The screen sizes below which each stand-in is drawn, finest first.
  std::vector<float> LodThresholds() const;

  // The renderer's buffers; it frees them once the mesh is gone.
  const std::shared_ptr<detail::GpuMesh>& Gpu() const { return _gpu; }
  void SetGpu(std::shared_ptr<detail::GpuMesh> gpu) const { _gpu = std::move(gpu); }

 private:
  MeshData _data;
  std::string _name;
  glm::vec3 _boundsCentre{0.0f};
  float _boundsRadius = 0;
  struct Lod {
    float belowPixels;
    std::shared_ptr<const Mesh> mesh;
  };
  std::vector<Lod> _lods;  // finest first: thresholds fall
  size_t _secondToneVertex = 0;
  std::vector<uint8_t> _figureSlots;
  mutable std::shared_ptr<detail::GpuMesh> _gpu;
};

}  // namespace ph
