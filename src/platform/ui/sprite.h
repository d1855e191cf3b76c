#pragma once
// Sprite: a part of a texture that UI images draw. Sprites are shared by pointer, like
// materials, so swapping an image's sprite is cheap and many images show the same one.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/texture.h"

namespace ph::ui {

struct Sprite {
  std::shared_ptr<Texture> texture;
  // Texture coordinates from the image's top-left, 0..1.
  Rect uv{0, 0, 1, 1};
  std::string name;

  // The sprite's own size in texture pixels (what an image "set to native size" becomes).
  glm::vec2 PixelSize() const {
    if (!texture) return glm::vec2(0.0f);
    return {uv.width * static_cast<float>(texture->Width()),
            uv.height * static_cast<float>(texture->Height())};
  }

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->Name() : std::string();
    s->texture = std::move(texture);
    return s;
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace ph::ui
