/*
 * Draws an arrow cursor in software and keeps SDL showing it at the player's UI scale. Awake
 * subscribes to accessibility changes, Start applies the scale once, and later changes run Apply
 * again. Apply builds the new cursor before it frees the old one; OnDestroy frees the last.
 */
#include "app/ui_scale_cursor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "ui/accessibility_settings.h"

namespace app {

namespace {

// The arrow's outline at 100 %, in pixels from its tip, y down.
constexpr std::array<glm::vec2, 7> kArrow{
    {{0, 0}, {0, 16.5f}, {4, 13}, {7, 19.5f}, {9.8f, 18.3f}, {6.8f, 11.8f}, {11.8f, 11.8f}}};
constexpr float kRim = 1.2f;
constexpr int kSamples = 4;  // per side of a pixel

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // Clamping keeps the nearest point on the segment; `a` and `b` must differ, or this divides zero
  // by zero.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + t * ab));
}

// Inside the outline (even-odd), and how far from its edge.
bool Inside(glm::vec2 p, float& edgeDistance) {
  bool inside = false;
  edgeDistance = 1e9f;
  for (size_t i = 0, j = kArrow.size() - 1; i < kArrow.size(); j = i++) {
    const glm::vec2 a = kArrow[i], b = kArrow[j];
    // The one-sided comparison counts a corner shared by two edges once and skips level edges, so
    // the division never has a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
    edgeDistance = std::min(edgeDistance, DistanceToSegment(p, a, b));
  }
  return inside;
}

}  // namespace

ph::Image ArrowCursorImage(float scale) {
  ph::Image img;
  img.width = static_cast<int>(std::ceil(12 * scale)) + 1;
  img.height = static_cast<int>(std::ceil(20 * scale)) + 1;
  img.rgba.assign(static_cast<size_t>(img.width * img.height * 4), 0);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      int covered = 0;
      float white = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const glm::vec2 p{(x + (sx + 0.5f) / kSamples) / scale,
                            (y + (sy + 0.5f) / kSamples) / scale};
          float edge = 0;
          if (!Inside(p, edge)) continue;
          ++covered;
          // The rim is 1.2 pixels up to 100 % and grows above it: at scale 2 it is 2.4 pixels, at
          // 0.5 still 1.2.
          white += edge * scale > kRim * std::max(scale, 1.0f) ? 1.0f : 0.0f;
        }
      }
      if (covered == 0) continue;
      // Grey averages the covered samples alone, so transparent ones don't darken the edge; 8 of
      // 16 covered gives alpha 127.
      const auto grey = static_cast<uint8_t>(20 + 235 * white / static_cast<float>(covered));
      img.SetPixel(x, y,
                   {grey, grey, grey, static_cast<uint8_t>(255 * covered / (kSamples * kSamples))});
    }
  }
  return img;
}

void UiScaleCursor::Awake() {
  _onUiScale =
      ui::AccessibilitySettings::Of(GetEngine()).OnChanged().Subscribe([this] { Apply(); });
}

void UiScaleCursor::Start() {
  Apply();
}

void UiScaleCursor::OnDestroy() {
  if (!_cursor) return;
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_FreeCursor(_cursor);
  _cursor = nullptr;
}

void UiScaleCursor::Apply() {
  const float scale = ui::AccessibilitySettings::Of(GetEngine()).Scale();
  SDL_Cursor* made = nullptr;
  if (scale != 1.0f) {
    ph::Image img = ArrowCursorImage(scale);
    // The surface uses `img`'s pixels without copying them, so `img` has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) made = SDL_CreateColorCursor(surface, 0, 0);
    SDL_FreeSurface(surface);
  }
  // Without a cursor of its own (100 %, or a video driver that makes none) the system's shows.
  SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
  // Freed only now that SDL has been given another cursor.
  if (_cursor) SDL_FreeCursor(_cursor);
  _cursor = made;
}

}  // namespace app
