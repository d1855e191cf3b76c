#pragma once
// Draws a jointed figure whole while it is small on screen (FigureShape's stand-ins: one
// instance for the figure instead of one per part); larger, its parts' own MeshRenderers draw
// it as usual. The parts stay what they are: this only tells the render system which of the
// two draws each frame.
//
// The colours are the figure's materials as shared with its parts: a part given a material of
// its own (or a see-through one) is not followed, so a figure whose colours are not all opaque
// draws its parts.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/figure_shape.h"
#include "platform/render/material.h"

namespace ph {

class MeshRenderer;
class Node;
class Renderer;
class RenderSystem;

class FigureRenderer : public Component {
 public:
  FigureRenderer(std::shared_ptr<const FigureShape> shape, std::vector<Ref<Node>> joints,
                 std::vector<std::shared_ptr<Material>> colours,
                 std::vector<Ref<MeshRenderer>> parts);
  ~FigureRenderer() override;

  // The render system's per-frame call: the figure submitted whole (or culled whole), or
  // handed back to its parts.
  void Submit(Renderer& renderer);
  const FigureShape* Shape() const { return _shape.get(); }
  // Whether the last frame drew it whole (its parts then drew nothing).
  bool DrawnWhole() const { return _whole; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetWhole(bool whole);

  std::shared_ptr<const FigureShape> _shape;
  std::vector<Ref<Node>> _joints;
  std::vector<std::shared_ptr<Material>> _colours;
  std::vector<Ref<MeshRenderer>> _parts;
  std::vector<glm::mat4> _jointScratch;
  std::vector<glm::vec4> _colourScratch;
  RenderSystem* _system = nullptr;
  bool _whole = false;
};

}  // namespace ph
