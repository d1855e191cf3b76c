/*
 * Paints small pictures from point tests and turns them into images and cached sprites. A Shape
 * answers whether a point of the unit square is inside; Raster samples it per pixel and blends or
 * cuts by the covered share. Paint picks the drawing by name and layers its steps in order, so
 * later fills cover and later erases cut what came before. Draw returns the result directly, while
 * Get also uploads it as a texture and remembers the sprite. A new icon needs both a branch in
 * Paint and an entry in Names, because Get refuses names that are not listed.
 */
#include "platform/ui/icons.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "platform/core/log.h"

namespace ph::ui {

namespace {

using glm::vec2;
using glm::vec4;
using Shape = std::function<bool(vec2)>;  // the unit square, y up

// Samples per pixel along each axis: enough for smooth edges at any size the HUD uses.
constexpr int kSamples = 4;

// A square canvas of RGBA floats that starts fully transparent, with row 0 at the bottom. Colours
// are stored straight, not multiplied by alpha, and alpha alone tells how much of a pixel is
// painted.
class Raster {
 public:
  explicit Raster(int size) : _size(size), _px(static_cast<size_t>(size) * size, vec4(0)) {}

  // Covers the shape with `color`, over what is there.
  void Fill(const Shape& inside, const vec4& color) {
    Each(inside, [&](vec4& dst, float cover) {
      // Source-over blending for straight alpha: opaque paint at cover 0.5 on an empty pixel gives
      // alpha 0.5 with the paint's full colour, so soft edges do not darken. The early return
      // avoids dividing by a zero outA.
      const float a = color.a * cover;
      const float outA = a + dst.a * (1 - a);
      if (outA <= 0) return;
      const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1 - a)) / outA;
      dst = vec4(rgb, outA);
    });
  }
  // Cuts the shape out (holes, gaps).
  void Erase(const Shape& inside) {
    // Only alpha shrinks; the colour left behind is weighted by that alpha in later fills, so a
    // fully erased pixel does not bleed into new paint.
    Each(inside, [](vec4& dst, float cover) { dst.a *= 1 - cover; });
  }

  ph::Image ToImage() const {
    ph::Image img;
    img.width = img.height = _size;
    img.rgba.resize(_px.size() * 4);
    for (int y = 0; y < _size; ++y)
      for (int x = 0; x < _size; ++x) {
        // Rows of the image run from the top; the raster's y runs up.
        const vec4 c =
            glm::clamp(_px[static_cast<size_t>(_size - 1 - y) * _size + x], vec4(0), vec4(1));
        // Rounding picks the nearest byte: 0.72 * 255 = 183.6 is stored as 184, where a plain cast
        // would give 183.
        img.SetPixel(x, y, glm::u8vec4(glm::round(c * 255.0f)));
      }
    return img;
  }

 private:
  // Calls blend(pixel, cover) for the pixels the shape is found to touch, with cover above 0 and
  // at most 1.
  template <class F>
  void Each(const Shape& inside, F&& blend) {
    for (int y = 0; y < _size; ++y)
      for (int x = 0; x < _size; ++x) {
        // Pixels whose four corners agree lie wholly in or out (no detail is finer than a
        // pixel); only edge pixels are sampled finely.
        int corners = 0;
        for (int cy = 0; cy < 2; ++cy)
          for (int cx = 0; cx < 2; ++cx)
            corners +=
                inside(vec2(static_cast<float>(x + cx) / _size, static_cast<float>(y + cy) / _size))
                    ? 1
                    : 0;
        if (corners == 0) continue;
        if (corners == 4) {
          blend(_px[static_cast<size_t>(y) * _size + x], 1.0f);
          continue;
        }
        int n = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
            // pixel; 6 hits out of 16 give a cover of 0.375.
            const vec2 p{(x + (sx + 0.5f) / kSamples) / _size,
                         (y + (sy + 0.5f) / kSamples) / _size};
            n += inside(p) ? 1 : 0;
          }
        if (n)
          blend(_px[static_cast<size_t>(y) * _size + x],
                static_cast<float>(n) / (kSamples * kSamples));
      }
  }
  int _size;
  std::vector<vec4> _px;
};

Shape Circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) <= r; };
}
// The radius is the outer edge and the width goes inward: 0.33 with width 0.05 covers 0.28 to
// 0.33.
Shape Ring(vec2 c, float r, float width) {
  return [=](vec2 p) {
    const float d = glm::length(p - c);
    return d <= r && d >= r - width;
  };
}
Shape Box(vec2 lo, vec2 hi, float radius = 0) {
  return [=](vec2 p) {
    // The box is shrunk by the radius and every point within the radius of that core is inside,
    // which rounds the corners. A span of 0.20 with radius 0.03 has a core reaching 0.07 from the
    // centre.
    const vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - vec2(radius);
    const vec2 q = glm::max(glm::abs(p - c) - half, vec2(0));
    return glm::length(q) <= radius && std::abs(p.x - c.x) <= (hi.x - lo.x) * 0.5f &&
           std::abs(p.y - c.y) <= (hi.y - lo.y) * 0.5f;
  };
}
Shape Polygon(std::vector<vec2> pts) {
  return [pts = std::move(pts)](vec2 p) {
    bool in = false;
    // Even-odd rule: each edge crossed to the right of p flips the answer, so the winding
    // direction does not matter. j starts at the last point to close the outline, and horizontal
    // edges fail the first test, which keeps the division from hitting zero.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const vec2 a = pts[i], b = pts[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        in = !in;
    }
    return in;
  };
}
Shape Stroke(vec2 a, vec2 b, float width) {
  return [=](vec2 p) {
    const vec2 ab = b - a;
    // t is the nearest place on the segment, held to its ends, so the stroke has round caps
    // reaching half the width past a and b. The two points must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) <= width * 0.5f;
  };
}
// An arc of a ring between two angles (radians, counter-clockwise from +x).
Shape Arc(vec2 c, float r, float width, float from, float to) {
  // Here the radius is the middle of the band, unlike Ring: 0.28 with width 0.07 covers 0.245 to
  // 0.315. The angles are compared with atan2's result, so they must lie within -pi to pi with
  // from <= to.
  return [=](vec2 p) {
    const vec2 d = p - c;
    const float len = glm::length(d);
    if (len > r + width * 0.5f || len < r - width * 0.5f) return false;
    const float a = std::atan2(d.y, d.x);
    return a >= from && a <= to;
  };
}

const vec4 kWhite{1, 1, 1, 1};

void Speaker(Raster& r) {
  r.Fill(Box({0.14f, 0.38f}, {0.34f, 0.62f}, 0.03f), kWhite);
  r.Fill(Polygon({{0.30f, 0.38f}, {0.52f, 0.20f}, {0.52f, 0.80f}, {0.30f, 0.62f}}), kWhite);
}

void Phone(Raster& r) {
  r.Fill(Box({0.34f, 0.16f}, {0.66f, 0.84f}, 0.06f), kWhite);
  r.Erase(Box({0.39f, 0.27f}, {0.61f, 0.76f}, 0.02f));
}

// An unknown name matches no branch and leaves the raster transparent.
void Paint(std::string_view name, Raster& r) {
  const float pi = std::numbers::pi_v<float>;
  if (name == "coin") {
    r.Fill(Circle({0.5f, 0.46f}, 0.42f), {0.72f, 0.48f, 0.06f, 1});  // the edge, seen below
    r.Fill(Circle({0.5f, 0.52f}, 0.42f), {1.0f, 0.80f, 0.18f, 1});
    r.Fill(Ring({0.5f, 0.52f}, 0.33f, 0.05f), {0.90f, 0.62f, 0.08f, 1});
    r.Fill(Box({0.44f, 0.34f}, {0.56f, 0.70f}, 0.04f), {0.90f, 0.62f, 0.08f, 1});
  } else if (name == "banknote") {
    r.Fill(Box({0.06f, 0.24f}, {0.94f, 0.76f}, 0.05f), {0.20f, 0.62f, 0.30f, 1});
    r.Fill(Box({0.12f, 0.30f}, {0.88f, 0.70f}, 0.03f), {0.42f, 0.80f, 0.46f, 1});
    r.Fill(Circle({0.5f, 0.5f}, 0.13f), {0.20f, 0.62f, 0.30f, 1});
    r.Fill(Circle({0.2f, 0.5f}, 0.04f), {0.20f, 0.62f, 0.30f, 1});
    r.Fill(Circle({0.8f, 0.5f}, 0.04f), {0.20f, 0.62f, 0.30f, 1});
  } else if (name == "person") {
    r.Fill(Circle({0.5f, 0.72f}, 0.16f), kWhite);
    r.Fill(
        [](vec2 p) {  // shoulders: the top half of a wide ellipse
          // Dividing by the radii turns the ellipse into a unit circle. Its top is at 0.12 + 0.40
          // = 0.52, which leaves a gap of 0.04 below the head's lowest point at 0.56.
          const vec2 d = (p - vec2(0.5f, 0.12f)) / vec2(0.32f, 0.40f);
          return p.y >= 0.12f && glm::dot(d, d) <= 1;
        },
        kWhite);
  } else if (name == "arrow") {
    r.Fill(Box({0.12f, 0.40f}, {0.56f, 0.60f}, 0.04f), kWhite);
    r.Fill(Polygon({{0.50f, 0.16f}, {0.90f, 0.50f}, {0.50f, 0.84f}}), kWhite);
  } else if (name == "speaker_on") {
    Speaker(r);
    r.Fill(Arc({0.52f, 0.5f}, 0.14f, 0.07f, -pi / 3, pi / 3), kWhite);
    r.Fill(Arc({0.52f, 0.5f}, 0.28f, 0.07f, -pi / 3, pi / 3), kWhite);
  } else if (name == "speaker_off") {
    Speaker(r);
    r.Fill(Stroke({0.62f, 0.36f}, {0.86f, 0.64f}, 0.08f), kWhite);
    r.Fill(Stroke({0.62f, 0.64f}, {0.86f, 0.36f}, 0.08f), kWhite);
  } else if (name == "vibration_on") {
    Phone(r);
    for (float side : {-1.0f, 1.0f}) {
      const float x = 0.5f + side * 0.26f;
      r.Fill(
          Polygon(
              {{x - 0.035f, 0.30f}, {x + 0.035f, 0.30f}, {x + 0.035f, 0.70f}, {x - 0.035f, 0.70f}}),
          kWhite);
      const float x2 = 0.5f + side * 0.38f;
      r.Fill(Box({x2 - 0.03f, 0.38f}, {x2 + 0.03f, 0.62f}, 0.03f), kWhite);
    }
  } else if (name == "vibration_off") {
    Phone(r);
    // A slash with a gap cut around it, so it reads over the phone.
    r.Erase(Stroke({0.16f, 0.84f}, {0.84f, 0.16f}, 0.16f));
    // The stroke is half as wide as the cut, leaving 0.04 clear on either side.
    r.Fill(Stroke({0.18f, 0.82f}, {0.82f, 0.18f}, 0.08f), kWhite);
  } else if (name == "bus") {
    r.Fill(Box({0.08f, 0.26f}, {0.92f, 0.80f}, 0.08f), kWhite);
    r.Erase(Box({0.16f, 0.54f}, {0.40f, 0.72f}, 0.03f));
    r.Erase(Box({0.46f, 0.54f}, {0.70f, 0.72f}, 0.03f));
    r.Erase(Box({0.76f, 0.40f}, {0.86f, 0.72f}, 0.02f));
    for (float x : {0.28f, 0.72f}) {
      // The cut must come before its wheel: radius 0.13 against 0.09 leaves a gap of 0.04 between
      // wheel and body.
      r.Erase(Circle({x, 0.26f}, 0.13f));
      r.Fill(Circle({x, 0.26f}, 0.09f), kWhite);
    }
  } else if (name == "ticket") {
    r.Fill(Box({0.08f, 0.28f}, {0.92f, 0.72f}, 0.04f), kWhite);
    r.Erase(Circle({0.08f, 0.5f}, 0.09f));
    r.Erase(Circle({0.92f, 0.5f}, 0.09f));
    // Five dashes, starting at 0.32, 0.41, 0.50, 0.59 and 0.68, form the tear line; the last runs
    // just past the ticket's lower or upper bound at 0.72.
    for (float y = 0.32f; y < 0.70f; y += 0.09f) r.Erase(Box({0.64f, y}, {0.67f, y + 0.05f}, 0.0f));
    r.Erase(Box({0.20f, 0.44f}, {0.54f, 0.56f}, 0.03f));
  } else if (name == "queue") {
    for (int i = 0; i < 3; ++i) {
      const float x = 0.2f + 0.3f * static_cast<float>(i);
      r.Fill(Circle({x, 0.64f}, 0.09f), kWhite);
      r.Fill(Box({x - 0.11f, 0.26f}, {x + 0.11f, 0.50f}, 0.06f), kWhite);
    }
  } else if (name == "gear") {
    const vec2 c{0.5f, 0.5f};
    r.Fill(Circle(c, 0.30f), kWhite);
    for (int i = 0; i < 8; ++i) {
      const float a = i * pi / 4;
      const vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
      // Teeth start at 0.26, inside the disc's radius of 0.30, so they join it without a seam, and
      // narrow from 0.16 to 0.12 at the tip.
      const vec2 in = c + d * 0.26f, out = c + d * 0.43f;
      r.Fill(Polygon({in - n * 0.08f, out - n * 0.06f, out + n * 0.06f, in + n * 0.08f}), kWhite);
    }
    r.Erase(Circle(c, 0.12f));
  }
}

}  // namespace

const std::vector<std::string>& Icons::Names() {
  static const std::vector<std::string> names = {
      "coin",         "banknote",      "person", "arrow", "speaker_on", "speaker_off",
      "vibration_on", "vibration_off", "gear",   "bus",   "ticket",     "queue"};
  return names;
}

ph::Image Icons::Draw(std::string_view name, int size) {
  // Sizes below 1 are raised to 1, so the image has at least one pixel.
  Raster r(std::max(size, 1));
  Paint(name, r);
  return r.ToImage();
}

SpritePtr Icons::Get(std::string_view name) {
  // std::less<> lets find take the string_view without building a string.
  static std::map<std::string, SpritePtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const auto& names = Names();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    // Unknown names are not cached, so each request for one logs again.
    log::Warning(fmt::format("Icons: no icon named \"{}\"", name));
    return nullptr;
  }
  auto sprite = Sprite::FromTexture(
      Texture::Create(Draw(name), TextureFilter::Smooth, fmt::format("icon {}", name)));
  cache.emplace(std::string(name), sprite);
  return sprite;
}

}  // namespace ph::ui
