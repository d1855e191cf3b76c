#pragma once
// ShadowEffect: draws the image or text of its node once more beneath it, in the effect
// colour and shifted by the effect distance (canvas units, y up: (3, -5) falls right and
// down). Rotating elements turn their shadow with them; a component that wants the shadow to
// keep falling one way on screen sets the distance every frame.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace ph::ui {

class ShadowEffect : public Component {
 public:
  ShadowEffect() = default;
  explicit ShadowEffect(const glm::vec4& color, const glm::vec2& distance = {1, -1})
      : _color(color), _distance(distance) {}

  const glm::vec4& EffectColor() const { return _color; }
  void SetEffectColor(const glm::vec4& c) { _color = c; }
  const glm::vec2& EffectDistance() const { return _distance; }
  void SetEffectDistance(const glm::vec2& d) { _distance = d; }
  // Fade with the graphic's own alpha, so a fading label takes its shadow along.
  bool UseGraphicAlpha() const { return _useGraphicAlpha; }
  void SetUseGraphicAlpha(bool on) { _useGraphicAlpha = on; }

 private:
  glm::vec4 _color{0, 0, 0, 0.5f};
  glm::vec2 _distance{1, -1};
  bool _useGraphicAlpha = true;
};

}  // namespace ph::ui
