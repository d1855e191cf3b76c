/*
 * Keeps a sprite registered with the RenderSystem while it is enabled and works out its quad's
 * world matrix.
 */
#include "platform/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ph {

SpriteRenderer::~SpriteRenderer() {
  if (_system) _system->Remove(*this);
}

glm::mat4 SpriteRenderer::WorldMatrix() const {
  glm::mat4 m = GetNode().LocalToWorld();
  // Turns the quad's +y face to -z and its z axis to +y, so _size.y becomes the height.
  if (_facing == SpriteFacing::Forward)
    m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1, 0, 0));
  return glm::scale(m, glm::vec3(_size.x, 1.0f, _size.y));
}

void SpriteRenderer::OnEnable() {
  _system = &GetEngine().System<RenderSystem>();
  _system->Add(*this);
}

void SpriteRenderer::OnDisable() {
  if (_system) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace ph
