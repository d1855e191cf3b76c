#pragma once
// Screen-space quads over the 3D scene: what the UI draws its images and text with. Positions
// are framebuffer pixels from the bottom-left, like screen points. Quads are drawn in the
// order given; neighbours with the same texture share a draw call.

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/texture.h"

namespace ph {

class ShaderProgram;

class CanvasRenderer {
 public:
  // Needs a current GL context with the functions loaded.
  CanvasRenderer();
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  bool IsValid() const { return _valid; }

  void Begin(glm::ivec2 pixelSize);
  // Corners counter-clockwise from the bottom-left. `uv` picks the part of the texture in its
  // own pixels' terms: (0, 0) is the top-left of the image, (1, 1) its bottom-right. A null
  // texture draws the plain colour.
  void DrawQuad(const std::array<glm::vec2, 4>& corners, const glm::vec4& color,
                const Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1});
  void DrawRect(const Rect& rect, const glm::vec4& color, const Texture* texture = nullptr,
                const Rect& uv = {0, 0, 1, 1});
  // Draws what was queued since Begin (or the last Flush), over what is in the framebuffer.
  void Flush();
  void End() { Flush(); }

  int DrawCalls() const { return _drawCalls; }
  int Quads() const { return _quads; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct Run {
    const Texture* texture;
    size_t firstVertex;
    size_t vertexCount;
  };
  unsigned Bind(const Texture* texture);
  void ReleaseUnused();

  bool _valid = false;
  std::unique_ptr<ShaderProgram> _program;
  unsigned _vao = 0;
  unsigned _vbo = 0;
  unsigned _white = 0;
  size_t _capacity = 0;
  glm::ivec2 _size{1, 1};
  std::vector<Vertex> _vertices;
  std::vector<Run> _runs;
  std::vector<std::shared_ptr<detail::GpuTexture>> _textures;
  int _drawCalls = 0;
  int _quads = 0;
  uint64_t _frames = 0;
};

}  // namespace ph
