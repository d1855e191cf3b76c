/*
 * Each frame the render system calls Submit, which copies the joints' world matrices and the
 * materials' colours into scratch lists and offers the figure to the renderer as one draw. The
 * outcome goes through SetWhole, which tells the parts whether to stay quiet. Enabling registers
 * with the render system; disabling takes it off again.
 */
#include "platform/render/figure_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

namespace ph {

FigureRenderer::FigureRenderer(std::shared_ptr<const FigureShape> shape,
                               std::vector<Ref<Node>> joints,
                               std::vector<std::shared_ptr<Material>> colours,
                               std::vector<Ref<MeshRenderer>> parts)
    : _shape(std::move(shape)),
      _joints(std::move(joints)),
      _colours(std::move(colours)),
      _parts(std::move(parts)) {}

FigureRenderer::~FigureRenderer() {
  if (_system) _system->Remove(*this);
}

void FigureRenderer::Submit(Renderer& renderer) {
  bool whole =
      _shape && _joints.size() >= _shape->JointCount() && _colours.size() >= _shape->ColourCount();
  _jointScratch.clear();
  _colourScratch.clear();
  // The first missing, see-through, unlit or decal material ends both loops, and the && below then
  // keeps half-filled lists from the renderer.
  for (size_t i = 0; whole && i < _shape->ColourCount(); ++i) {
    const Material* m = _colours[i].get();
    whole = m && !m->IsTransparent() && m->GetShading() == Shading::Lit && m->DecalLayer() == 0;
    if (whole) _colourScratch.push_back(m->Color());
  }
  for (size_t i = 0; whole && i < _shape->JointCount(); ++i) {
    const Node* joint = _joints[i].Get();
    whole = joint != nullptr;
    if (whole) _jointScratch.push_back(joint->LocalToWorld());
  }
  SetWhole(whole && renderer.SubmitFigure(*_shape, _jointScratch, _colourScratch));
}

void FigureRenderer::SetWhole(bool whole) {
  // Parts are told of changes, not of every frame.
  if (whole == _whole) return;
  _whole = whole;
  for (const Ref<MeshRenderer>& part : _parts)
    if (MeshRenderer* r = part.Get()) r->SetDrawnWithFigure(whole);
}

void FigureRenderer::OnEnable() {
  _system = &GetEngine().System<RenderSystem>();
  _system->Add(*this);
}

void FigureRenderer::OnDisable() {
  // No Submit follows once this is removed, so the parts get their drawing back here.
  SetWhole(false);
  if (_system) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace ph
