/*
 * Holds a mesh with its materials and keeps itself on the render system's draw list while enabled.
 * Nothing is drawn here: the system reads the mesh and materials back each frame, so a change
 * shows in the next one.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ph {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _materials{std::move(material)} {}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh,
                           std::vector<std::shared_ptr<Material>> materials)
    : _mesh(std::move(mesh)), _materials(std::move(materials)) {}

MeshRenderer::~MeshRenderer() {
  // Covers destruction while still listed, since the system holds a bare pointer to this object.
  // After OnDisable _system is null and nothing happens.
  if (_system) _system->Remove(*this);
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
  return _materials.empty() ? nullptr : _materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _materials = {std::move(material)};
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::MakeMaterialsUnique() {
  // Null slots stay in place, so each material keeps its submesh. Every call clones again.
  for (auto& m : _materials)
    if (m) m = m->Clone();
  return _materials;
}

void MeshRenderer::OnEnable() {
  _system = &GetEngine().System<RenderSystem>();
  _system->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (_system) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace ph
