/*
 * Splits a string into lines, places them in the rectangle by alignment, and hands the painter one
 * textured quad per drawable glyph. PreferredSize and Paint split the text with the same helper
 * and take widths and line heights from the font at the canvas font size, so measured and painted
 * extents agree. Only the atlas is picked by the size on screen.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/utf8.h"

namespace ph::ui {

namespace {

// The views point into `text`, which must outlive them. A trailing newline yields a last empty
// line: "a\n" gives "a" and "", and an empty string gives one empty line.
std::vector<std::string_view> Lines(const std::string& text) {
  std::vector<std::string_view> out;
  std::string_view rest(text);
  for (;;) {
    const size_t nl = rest.find('\n');
    out.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace

std::shared_ptr<Font> Text::GetFont() const {
  return _font ? _font : Font::Default(_bold);
}

glm::vec2 Text::PreferredSize() const {
  const auto font = GetFont();
  if (!font || _text.empty()) return glm::vec2(0.0f);
  float w = 0;
  const auto lines = Lines(_text);
  for (std::string_view l : lines) w = std::max(w, font->MeasureLine(l, _fontSize));
  return {w, font->LineHeight(_fontSize) * static_cast<float>(lines.size())};
}

void Text::Paint(UiPainter& painter, const glm::mat3& toScreen, const glm::vec4& color) const {
  const auto font = GetFont();
  const RectTransform* rt = GetRect();
  if (!font || !rt || _text.empty() || _fontSize <= 0) return;
  const Rect r = rt->LocalRect();
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  const int a = static_cast<int>(_alignment);
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower

  const auto lines = Lines(_text);
  const float lineHeight = font->LineHeight(_fontSize);
  const float block = lineHeight * static_cast<float>(lines.size());
  // Upper edge of the whole block, with y up. For a rectangle from 0 to 100 and a block of 40 this
  // gives 100, 70 or 40.
  const float top = row == 0   ? r.y + r.height
                    : row == 1 ? r.y + (r.height + block) * 0.5f
                               : r.y + block;
  // Bake for the size the text has on screen, so it is neither blurred nor blocky.
  const float screenScale = std::sqrt(std::abs(glm::determinant(glm::mat2(toScreen))));
  // The determinant is an area scale, so its root is the length scale: doubling both axes gives 4,
  // then 2.
  const Font::Atlas& atlas = font->AtlasFor(_fontSize * screenScale);
  const Texture* tex = font->AtlasTexture(atlas).get();

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u32string cps = utf8::Decode(lines[i]);
    const float width = font->MeasureLine(lines[i], _fontSize);
    float pen = column == 0   ? r.x
                : column == 1 ? r.x + (r.width - width) * 0.5f
                              : r.x + r.width - width;
    const float baseline = top - lineHeight * static_cast<float>(i) - font->Ascent(_fontSize);
    for (size_t k = 0; k < cps.size(); ++k) {
      GlyphQuad g;
      if (font->Glyph(atlas, cps[k], _fontSize, g)) {
        const float x0 = pen + g.box.x, y0 = baseline + g.box.y;
        const float x1 = x0 + g.box.width, y1 = y0 + g.box.height;
        painter.Quad({Apply(toScreen, {x0, y0}), Apply(toScreen, {x1, y0}),
                      Apply(toScreen, {x1, y1}), Apply(toScreen, {x0, y1})},
                     color, tex, g.uv);
      }
      // The pen moves even when no quad was drawn, so glyphless characters keep their width. The
      // last character of a line passes 0 as its successor.
      pen += font->Advance(cps[k], k + 1 < cps.size() ? cps[k + 1] : 0, _fontSize);
    }
  }
}

}  // namespace ph::ui
