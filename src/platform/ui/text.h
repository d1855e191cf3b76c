#pragma once
// Text: UTF-8 text in DejaVu Sans (regular or bold) drawn inside its rectangle. Size is the em
// size in canvas units; lines break at '\n' only, and text wider than the rectangle runs over
// its sides as alignment puts it. Texts let the pointer through unless told otherwise: the
// labels floating over the park must not keep a press from steering the player.

#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace ph::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  Text() : Graphic(false) {}
  explicit Text(std::string text, float fontSize = 36, const glm::vec4& color = glm::vec4(1.0f))
      : Graphic(false), _text(std::move(text)), _fontSize(fontSize) {
    SetColor(color);
  }

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  bool Bold() const { return _bold; }
  void SetBold(bool bold) { _bold = bold; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  // A font of one's own instead of DejaVu Sans.
  void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
  // The font drawn with: the own one, else DejaVu Sans in the chosen weight (null if missing).
  std::shared_ptr<Font> GetFont() const;

  // Width of the widest line and height of all lines, in canvas units.
  glm::vec2 PreferredSize() const override;
  void Paint(UiPainter& painter, const glm::mat3& toScreen, const glm::vec4& color) const override;

 private:
  std::string _text;
  float _fontSize = 36;
  bool _bold = false;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  std::shared_ptr<Font> _font;
};

}  // namespace ph::ui
