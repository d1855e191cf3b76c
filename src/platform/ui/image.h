#pragma once
// Image: a sprite (or a plain colour without one) stretched over its rectangle, with an
// optional fill: Horizontal and Vertical show the first FillAmount of the image from the
// origin side (a loading bar), Radial360 shows a pie of FillAmount of a full turn from the
// origin side, clockwise unless told (a timer).

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace ph::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: any of the four.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  Image() : Graphic(true) {}
  explicit Image(SpritePtr sprite, const glm::vec4& color = glm::vec4(1.0f))
      : Graphic(true), _sprite(std::move(sprite)) {
    SetColor(color);
  }
  explicit Image(const glm::vec4& color) : Image(nullptr, color) {}

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }

  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  FillOrigin GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(FillOrigin o) { _fillOrigin = o; }
  bool FillClockwise() const { return _clockwise; }
  void SetFillClockwise(bool on) { _clockwise = on; }
  // Keep the sprite's proportions inside the rectangle (icons in stretched slots).
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  glm::vec2 PreferredSize() const override;
  void Paint(UiPainter& painter, const glm::mat3& toScreen, const glm::vec4& color) const override;

  // The parts of the local rectangle that the fill leaves visible (for tests and hit tests).
  std::vector<Rect> VisibleParts() const;

 private:
  Rect DrawRect() const;

  SpritePtr _sprite;
  FillMethod _fillMethod = FillMethod::None;
  float _fillAmount = 1.0f;
  FillOrigin _fillOrigin = FillOrigin::Left;
  bool _clockwise = true;
  bool _preserveAspect = false;
};

}  // namespace ph::ui
