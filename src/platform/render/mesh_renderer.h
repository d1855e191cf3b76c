#pragma once
// Draws a mesh at its node with a list of shared materials (one per submesh).

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ph {

class RenderSystem;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials);
  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  // The list as shared with other renderers; changing a material in it changes them all.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
  }
  // The first material, or null.
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Gives this renderer copies of its own, so a colour change shows on this object only.
  const std::vector<std::shared_ptr<Material>>& MakeMaterialsUnique();

  // Set while a FigureRenderer draws this part with the rest of its figure in one instance:
  // the render system then skips it.
  bool DrawnWithFigure() const { return _drawnWithFigure; }
  void SetDrawnWithFigure(bool drawn) { _drawnWithFigure = drawn; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Mesh> _mesh;
  std::vector<std::shared_ptr<Material>> _materials;
  RenderSystem* _system = nullptr;
  bool _drawnWithFigure = false;
};

}  // namespace ph
