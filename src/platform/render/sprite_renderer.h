#pragma once
// A flat coloured sprite at its node: by default a soft dark disc lying on the ground, the
// blob shadow under a figure. Its alpha is what a shadow fades.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/renderer.h"

namespace ph {

class RenderSystem;

enum class SpriteFacing {
  Up,       // lies in the node's xz plane (shadows, ground marks)
  Forward,  // stands in the node's xy plane, seen from its -z side (signs)
};

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const glm::vec4& color, const glm::vec2& size = glm::vec2(1.0f),
                          SpriteShape shape = SpriteShape::SoftDisc)
      : _color(color), _size(size), _shape(shape) {}
  ~SpriteRenderer() override;

  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  // Width and depth (or height when standing) in the node's units.
  const glm::vec2& Size() const { return _size; }
  void SetSize(const glm::vec2& size) { _size = size; }
  SpriteShape Shape() const { return _shape; }
  void SetShape(SpriteShape shape) { _shape = shape; }
  SpriteFacing Facing() const { return _facing; }
  void SetFacing(SpriteFacing facing) { _facing = facing; }

  // The unit quad's placement in the world, as the renderer takes it.
  glm::mat4 WorldMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec4 _color{0.0f, 0.0f, 0.0f, 0.35f};
  glm::vec2 _size{1.0f};
  SpriteShape _shape = SpriteShape::SoftDisc;
  SpriteFacing _facing = SpriteFacing::Up;
  RenderSystem* _system = nullptr;
};

}  // namespace ph
