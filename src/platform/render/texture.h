#pragma once
// A picture for the screen-space canvas (UI images, font atlases). Like a Mesh it keeps its
// pixels on the CPU, so headless runs can make textures; the canvas uploads on first use.

#include <memory>
#include <string>

#include "platform/render/image.h"

namespace ph {

namespace detail {
struct GpuTexture;
}

enum class TextureFilter {
  Smooth,  // bilinear: photos, icons drawn at other sizes, text
  Pixel,   // nearest: pixel art, exact checks in tests
};

class Texture {
 public:
  explicit Texture(Image image, TextureFilter filter = TextureFilter::Smooth,
                   std::string name = {});
  static std::shared_ptr<Texture> Create(Image image, TextureFilter filter = TextureFilter::Smooth,
                                         std::string name = {}) {
    return std::make_shared<Texture>(std::move(image), filter, std::move(name));
  }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return _name; }
  int Width() const { return _image.width; }
  int Height() const { return _image.height; }
  const Image& Pixels() const { return _image; }
  TextureFilter Filter() const { return _filter; }
  // New pixels (a font atlas that grew); uploaded again on the next draw.
  void SetPixels(Image image);
  uint64_t Version() const { return _version; }

  const std::shared_ptr<detail::GpuTexture>& Gpu() const { return _gpu; }
  void SetGpu(std::shared_ptr<detail::GpuTexture> gpu) const { _gpu = std::move(gpu); }

 private:
  Image _image;
  TextureFilter _filter;
  std::string _name;
  uint64_t _version = 1;
  mutable std::shared_ptr<detail::GpuTexture> _gpu;
};

}  // namespace ph
