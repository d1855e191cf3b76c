/*
 * Addresses pixels in a tightly packed buffer of four bytes each, swaps its rows top for bottom,
 * and moves it to and from PNG files through stb.
 */
#include "platform/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace ph {

glm::u8vec4 Image::Pixel(int x, int y) const {
  // Widened before multiplying so that large pictures do not overflow int. In a picture 10 wide,
  // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The caller keeps x and y in range.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::SetPixel(int x, int y, const glm::u8vec4& c) {
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Stops halfway, as going on would swap the rows back; the middle row of an odd height stays
  // put.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + row * y;
    uint8_t* b = rgba.data() + row * (height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
  // stb is given no buffer length, so the size must match the dimensions beforehand.
  if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    log::Error(fmt::format("Screenshot: nothing to write to {}", file.string()));
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::Error(fmt::format("Screenshot: could not write {}", file.string()));
    return false;
  }
  return true;
}

std::optional<Image> ReadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

}  // namespace ph
