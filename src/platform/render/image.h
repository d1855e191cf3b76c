#pragma once
// An 8-bit RGBA picture, rows from the top, and its PNG form.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace ph {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, the first row is the top one

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top.
  glm::u8vec4 Pixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::u8vec4& c);
  // Turns rows bottom-up (as OpenGL reads them) into top-down, and back.
  void FlipVertically();
};

// Logs the reason and returns false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image& image);
std::optional<Image> ReadPng(const std::filesystem::path& file);

}  // namespace ph
