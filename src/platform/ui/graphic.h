#pragma once
// Graphic: something of the UI that draws into its RectTransform (images, texts) and that
// the pointer can hit (RaycastTarget). Its colour is multiplied by the tint of the button or
// toggle that uses it and by the alpha of the canvas groups above it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace ph::ui {

class Graphic : public Component {
 public:
  const glm::vec4& Color() const { return _color; }
  void SetColor(const glm::vec4& color) { _color = color; }
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { _color.a = alpha; }
  // Hit by the pointer where it is drawn. Alpha plays no part: an invisible panel still
  // catches presses, as overlays that shield the scene rely on.
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  // The colour a button or toggle lays over this graphic for its state (white when none).
  const glm::vec4& StateTint() const { return _stateTint; }
  void SetStateTint(const glm::vec4& tint) { _stateTint = tint; }

  RectTransform* GetRect() const { return GetNode().GetComponent<RectTransform>(); }
  // The size the graphic would like (a sprite's pixels, a text's extent), in canvas units.
  virtual glm::vec2 PreferredSize() const;

  // Draws with `color` (already tinted and faded) through `toScreen`, the element's space to
  // screen pixels; shadows call it with their own colour and a shifted matrix.
  virtual void Paint(UiPainter& painter, const glm::mat3& toScreen,
                     const glm::vec4& color) const = 0;

 protected:
  explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

 private:
  glm::vec4 _color{1.0f};
  glm::vec4 _stateTint{1.0f};
  bool _raycastTarget = true;
};

}  // namespace ph::ui
