#pragma once
// Font: a TrueType face read with stb_truetype, measured exactly at any size and drawn from
// atlases baked at a few pixel sizes (the nearest larger one is scaled down, so text stays
// sharp without an atlas per size). Atlases hold Latin-1 and a few signs the game shows.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/camera_math.h"
#include "platform/render/texture.h"

namespace ph::ui {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// One glyph as drawn: a quad relative to the pen on the baseline (y up), in the font size's
// units, and its part of the atlas (from the top-left).
struct GlyphQuad {
  Rect box;
  Rect uv;
};

class Font {
 public:
  ~Font();
  // Null, with the reason logged, when the file cannot be read as a font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // DejaVu Sans (or Bold), loaded once; null when the font is not installed.
  static std::shared_ptr<Font> Default(bool bold = false);

  const std::string& Name() const { return _name; }

  // Metrics at `size` (the em size, in the caller's units).
  float Ascent(float size) const;
  float Descent(float size) const;  // negative: below the baseline
  float LineHeight(float size) const;
  // Advance of a line of UTF-8 text, kerning included.
  float MeasureLine(std::string_view utf8, float size) const;
  float Advance(char32_t c, char32_t next, float size) const;

  // The atlas baked for drawing `pixelSize` pixels high, built on first use.
  struct Atlas;
  const Atlas& AtlasFor(float pixelSize) const;
  // Where `c` is drawn when the text is `size` units high and the atlas is `atlas`.
  bool Glyph(const Atlas& atlas, char32_t c, float size, GlyphQuad& out) const;
  const std::shared_ptr<Texture>& AtlasTexture(const Atlas& atlas) const;
  size_t AtlasCount() const { return _atlases.size(); }

 private:
  Font() = default;
  struct Face;
  std::unique_ptr<Face> _face;
  std::string _name;
  mutable std::map<int, std::unique_ptr<Atlas>> _atlases;
};

}  // namespace ph::ui
