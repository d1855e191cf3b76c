#pragma once
// Where the UI's quads go: the render canvas in a window, a recorder in tests.

#include <array>

#include <glm/glm.hpp>

#include "platform/render/camera_math.h"
#include "platform/render/canvas_renderer.h"
#include "platform/render/texture.h"

namespace ph::ui {

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // Screen-pixel corners counter-clockwise from the bottom-left; uv from the texture's top-left.
  virtual void Quad(const std::array<glm::vec2, 4>& corners, const glm::vec4& color,
                    const Texture* texture, const Rect& uv) = 0;
};

class CanvasPainter : public UiPainter {
 public:
  explicit CanvasPainter(CanvasRenderer& canvas) : _canvas(canvas) {}
  void Quad(const std::array<glm::vec2, 4>& corners, const glm::vec4& color, const Texture* texture,
            const Rect& uv) override {
    _canvas.DrawQuad(corners, color, texture, uv);
  }

 private:
  CanvasRenderer& _canvas;
};

}  // namespace ph::ui
