#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ph::ui {

namespace {

// Strips a radial fill is cut into: each is an axis-aligned part of the image, so sprites
// keep their texture mapping; at this count the pie's edge steps are below a pixel for
// icon-sized images.
constexpr int kRadialStrips = 96;

glm::vec2 Dir(FillOrigin o) {
  switch (o) {
    case FillOrigin::Left:
      return {-1, 0};
    case FillOrigin::Right:
      return {1, 0};
    case FillOrigin::Bottom:
      return {0, -1};
    case FillOrigin::Top:
      return {0, 1};
  }
  return {0, 1};
}

}  // namespace

void Image::SetFillAmount(float amount) {
  _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  if (!_sprite) return;
  if (RectTransform* r = GetRect()) r->SetSize(_sprite->PixelSize());
}

glm::vec2 Image::PreferredSize() const {
  return _sprite ? _sprite->PixelSize() : glm::vec2(0.0f);
}

Rect Image::DrawRect() const {
  const RectTransform* rt = GetRect();
  if (!rt) return {};
  Rect r = rt->LocalRect();
  if (_preserveAspect && _sprite) {
    const glm::vec2 px = _sprite->PixelSize();
    if (px.x > 0 && px.y > 0 && r.width > 0 && r.height > 0) {
      const float k = std::min(r.width / px.x, r.height / px.y);
      const glm::vec2 size = px * k;
      r = {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
    }
  }
  return r;
}

std::vector<Rect> Image::VisibleParts() const {
  const Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return {};
  const float f = _fillAmount;
  switch (_fillMethod) {
    case FillMethod::None:
      return {r};
    case FillMethod::Horizontal: {
      if (f <= 0) return {};
      const float w = r.width * f;
      return {{_fillOrigin == FillOrigin::Right ? r.x + r.width - w : r.x, r.y, w, r.height}};
    }
    case FillMethod::Vertical: {
      if (f <= 0) return {};
      const float h = r.height * f;
      return {{r.x, _fillOrigin == FillOrigin::Top ? r.y + r.height - h : r.y, r.width, h}};
    }
    case FillMethod::Radial360:
      break;
  }
  if (f <= 0) return {};
  if (f >= 1) return {r};
  // A frame where the origin side is "up" (v) and the fill turns towards +u: within one strip
  // across u the visible part is a single span of v, because the angle is monotonic along v.
  const glm::vec2 v = Dir(_fillOrigin);
  const glm::vec2 u = _clockwise ? glm::vec2(v.y, -v.x) : glm::vec2(-v.y, v.x);
  const glm::vec2 c = r.Centre();
  const float halfU = std::abs(u.x) * r.width * 0.5f + std::abs(u.y) * r.height * 0.5f;
  const float halfV = std::abs(v.x) * r.width * 0.5f + std::abs(v.y) * r.height * 0.5f;
  const float a = f * 2 * std::numbers::pi_v<float>;
  std::vector<Rect> parts;
  for (int i = 0; i < kRadialStrips; ++i) {
    const float u0 = -halfU + 2 * halfU * i / kRadialStrips;
    const float u1 = -halfU + 2 * halfU * (i + 1) / kRadialStrips;
    const float uc = (u0 + u1) * 0.5f;
    float v0 = -halfV, v1 = halfV;
    if (uc > 0) {
      // angle = atan2(u, v) in (0, pi), falling as v grows: visible above v*.
      if (a < std::numbers::pi_v<float>) v0 = std::max(v0, uc / std::tan(a));
    } else {
      // angle = 2 pi + atan2(u, v) in (pi, 2 pi), rising with v: visible below v*.
      if (a <= std::numbers::pi_v<float>) continue;
      const float b = a - 2 * std::numbers::pi_v<float>;
      v1 = std::min(v1, uc * std::cos(b) / std::sin(b));
    }
    if (v1 <= v0) continue;
    const glm::vec2 p = c + u * u0 + v * v0;
    const glm::vec2 q = c + u * u1 + v * v1;
    const glm::vec2 lo = glm::min(p, q), hi = glm::max(p, q);
    parts.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  }
  return parts;
}

void Image::Paint(UiPainter& painter, const glm::mat3& toScreen, const glm::vec4& color) const {
  const Rect full = DrawRect();
  if (full.width <= 0 || full.height <= 0) return;
  const Texture* tex = _sprite ? _sprite->texture.get() : nullptr;
  const Rect suv = _sprite ? _sprite->uv : Rect{0, 0, 1, 1};
  for (const Rect& p : VisibleParts()) {
    // The part's share of the sprite; texture rows run from the top.
    const float fx0 = (p.x - full.x) / full.width;
    const float fx1 = (p.x + p.width - full.x) / full.width;
    const float fy0 = 1 - (p.y + p.height - full.y) / full.height;
    const float fy1 = 1 - (p.y - full.y) / full.height;
    const Rect uv{suv.x + fx0 * suv.width, suv.y + fy0 * suv.height, (fx1 - fx0) * suv.width,
                  (fy1 - fy0) * suv.height};
    painter.Quad(
        {Apply(toScreen, {p.x, p.y}), Apply(toScreen, {p.x + p.width, p.y}),
         Apply(toScreen, {p.x + p.width, p.y + p.height}), Apply(toScreen, {p.x, p.y + p.height})},
        color, tex, uv);
  }
}

}  // namespace ph::ui
