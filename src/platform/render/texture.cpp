/*
 * Moves images into the texture and raises its version whenever the pixels are replaced.
 */
#include "platform/render/texture.h"

namespace ph {

Texture::Texture(Image image, TextureFilter filter, std::string name)
    : _image(std::move(image)), _filter(filter), _name(std::move(name)) {}

void Texture::SetPixels(Image image) {
  _image = std::move(image);
  ++_version;
}

}  // namespace ph
