/*
 * Reads a font file, answers metrics from its tables at any size, and rasterises glyph sheets on
 * demand. Load fills the face that measuring and baking both read. Drawing goes through AtlasFor
 * with the height in screen pixels, then Glyph for each character with the atlas it returned.
 * Finished sheets stay cached by baked size for as long as the font lives.
 */
#include "platform/ui/font.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

// Debian's libstb carries the implementations; these are only the declarations.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace ph::ui {

namespace {

// Pixel sizes atlases are baked at; a text picks the smallest that is not smaller than it.
constexpr int kBakeSizes[] = {16, 24, 32, 48, 64, 96, 128};
constexpr int kFirstChar = 32;
constexpr int kLatinCount = 256 - kFirstChar;
// Beyond Latin-1: ellipsis, euro, minus, multiplication sign is in Latin-1 already.
constexpr int kExtraChars[] = {0x2026, 0x20AC, 0x2212, 0x2022};

}  // namespace

// `info` points into `data`, so the bytes must stay unchanged and alive as long as the face is
// used.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitsPerEmScale = 1;  // font units to em
  int ascent = 0, descent = 0, lineGap = 0;
};

// `latin` is indexed by code point minus kFirstChar; `extra` runs parallel to kExtraChars.
struct Font::Atlas {
  int pixelSize = 0;
  std::vector<stbtt_packedchar> latin = std::vector<stbtt_packedchar>(kLatinCount);
  std::vector<stbtt_packedchar> extra = std::vector<stbtt_packedchar>(std::size(kExtraChars));
  std::shared_ptr<Texture> texture;
};

// Defined here because the unique_ptr members need Face and Atlas to be complete types.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error(fmt::format("Font: cannot open {}", file.string()));
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
  if (face->data.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    log::Error(fmt::format("Font: {} is not a TrueType font", file.string()));
    return nullptr;
  }
  // The scale for an em of one pixel, so multiplying by a size gives lengths in that size's units.
  face->unitsPerEmScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  std::shared_ptr<Font> font(new Font());
  font->_face = std::move(face);
  font->_name = file.stem().string();
  return font;
}

// A failed load is remembered too: later calls return null without trying the file again.
std::shared_ptr<Font> Font::Default(bool bold) {
  static std::shared_ptr<Font> regular, heavy;
  static bool triedRegular = false, triedBold = false;
  std::shared_ptr<Font>& f = bold ? heavy : regular;
  bool& tried = bold ? triedBold : triedRegular;
  if (!tried) {
    tried = true;
    f = Load(bold ? kDejaVuSansBold : kDejaVuSans);
  }
  return f;
}

float Font::Ascent(float size) const {
  return _face->ascent * _face->unitsPerEmScale * size;
}
float Font::Descent(float size) const {
  return _face->descent * _face->unitsPerEmScale * size;
}
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds the depth below the baseline.
  return (_face->ascent - _face->descent + _face->lineGap) * _face->unitsPerEmScale * size;
}

float Font::Advance(char32_t c, char32_t next, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&_face->info, static_cast<int>(c), &advance, &bearing);
  int kern = next ? stbtt_GetCodepointKernAdvance(&_face->info, static_cast<int>(c),
                                                  static_cast<int>(next))
                  : 0;
  // Both values are in font units: with 2000 units per em, an advance of 1000 and a kern of -50
  // give 9.5 at size 20.
  return (advance + kern) * _face->unitsPerEmScale * size;
}

float Font::MeasureLine(std::string_view utf8, float size) const {
  const std::u32string cps = ph::utf8::Decode(utf8);
  float w = 0;
  // The last character gets 0 as its successor, which means no kerning.
  for (size_t i = 0; i < cps.size(); ++i)
    w += Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
  return w;
}

const Font::Atlas& Font::AtlasFor(float pixelSize) const {
  // A request for 20 pixels bakes at 24; above 128 the largest sheet is used and scaled up.
  int bake = kBakeSizes[std::size(kBakeSizes) - 1];
  for (int s : kBakeSizes)
    if (s >= pixelSize) {
      bake = s;
      break;
    }
  auto it = _atlases.find(bake);
  if (it != _atlases.end()) return *it->second;

  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = bake;
  stbtt_pack_range ranges[2]{};
  // STBTT_POINT_SIZE makes stb scale by the em instead of by ascent to descent. Glyphs then match
  // the metrics, which use the em scale as well.
  ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(bake));  // em size in pixels
  ranges[0].first_unicode_codepoint_in_range = kFirstChar;
  ranges[0].num_chars = kLatinCount;
  ranges[0].chardata_for_range = atlas->latin.data();
  ranges[1].font_size = ranges[0].font_size;
  ranges[1].array_of_unicode_codepoints = const_cast<int*>(kExtraChars);
  ranges[1].num_chars = static_cast<int>(std::size(kExtraChars));
  ranges[1].chardata_for_range = atlas->extra.data();

  const int width = bake <= 32 ? 512 : 1024;
  std::vector<unsigned char> alpha;
  int height = 128;
  // Doubles the height until all glyphs fit, packing again from a cleared bitmap each time, and
  // stops at 4096 whatever the result. The one pixel of padding keeps smooth filtering from
  // picking up a neighbouring glyph.
  for (;; height *= 2) {
    alpha.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) break;
    const int ok = stbtt_PackFontRanges(&pc, _face->data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pc);
    if (ok || height >= 4096) break;
  }
  // White glyphs whose alpha is the coverage, so a text's colour tints them.
  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    img.rgba[i * 4 + 0] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = 255;
    img.rgba[i * 4 + 3] = alpha[i];
  }
  atlas->texture =
      Texture::Create(std::move(img), TextureFilter::Smooth, fmt::format("{} {}px", _name, bake));
  // Taken before the move empties `atlas`. The map owns the Atlas through a pointer, so the
  // reference stays valid when other sizes are added.
  const Atlas& ref = *atlas;
  _atlases.emplace(bake, std::move(atlas));
  return ref;
}

const std::shared_ptr<Texture>& Font::AtlasTexture(const Atlas& atlas) const {
  return atlas.texture;
}

// `out` is written only when the result is true. The pen must be advanced separately, also for
// characters that draw nothing.
bool Font::Glyph(const Atlas& atlas, char32_t c, float size, GlyphQuad& out) const {
  const stbtt_packedchar* pc = nullptr;
  if (c >= static_cast<char32_t>(kFirstChar) && c < 256) {
    pc = &atlas.latin[c - kFirstChar];
  } else {
    for (size_t i = 0; i < std::size(kExtraChars); ++i)
      if (static_cast<char32_t>(kExtraChars[i]) == c) pc = &atlas.extra[i];
  }
  if (!pc || pc->x1 <= pc->x0) return false;  // unknown, or a blank such as the space
  // From baked pixels to the caller's units: size 24 from the 32 pixel sheet gives 0.75. A glyph
  // with yoff -20 and yoff2 4 then starts at y -3 and is 18 high.
  const float k = size / static_cast<float>(atlas.pixelSize);
  // stb's offsets run down from the baseline; ours run up.
  out.box = {pc->xoff * k, -pc->yoff2 * k, (pc->xoff2 - pc->xoff) * k, (pc->yoff2 - pc->yoff) * k};
  const float w = static_cast<float>(atlas.texture->Width());
  const float h = static_cast<float>(atlas.texture->Height());
  out.uv = {pc->x0 / w, pc->y0 / h, (pc->x1 - pc->x0) / w, (pc->y1 - pc->y0) / h};
  return true;
}

}  // namespace ph::ui
