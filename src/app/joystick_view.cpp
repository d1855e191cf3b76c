/*
 * Draws the floating joystick as two generated sprites, a ring and a knob, on a canvas that
 * outlives scene changes. Awake builds both hidden and notes the input's unscaled radius and tap
 * slop. From then on each change of the accessibility settings writes scaled values back to the
 * input system, while LateUpdate reads the joystick's state from that same system and places the
 * sprites, so drawing and steering share one radius.
 */
#include "app/joystick_view.h"

#include <algorithm>
#include <cmath>

#include "platform/input/joystick_axes.h"
#include "platform/render/image.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "ui/accessibility_settings.h"

namespace app {

namespace {

// A soft-edged disc, or a ring when `inner` > 0 (radii as shares of the half size).
ph::ui::SpritePtr Disc(float inner, const char* name) {
  constexpr int kSize = 128;
  ph::Image img;
  img.width = img.height = kSize;
  img.rgba.assign(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres, with the half size as 1: x = 0 gives 0.5 / 64 - 1, about -0.99.
      const float dx = (x + 0.5f) / (kSize * 0.5f) - 1, dy = (y + 0.5f) / (kSize * 0.5f) - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float edge = 2.0f / kSize;
      // The edge is one pixel wide (2 / 128 = 1 / 64), so alpha falls from 1 at d = 0.984 to 0 at
      // d = 1. A ring's inner side fades in the same way, from nothing at `inner`.
      float a = std::clamp((1 - d) / edge, 0.0f, 1.0f);
      if (inner > 0) a *= std::clamp((d - inner) / edge, 0.0f, 1.0f);
      img.rgba[(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  }
  return ph::ui::Sprite::FromTexture(
      ph::Texture::Create(std::move(img), ph::TextureFilter::Smooth, name));
}

ph::ui::RectTransform& MakeDisc(ph::Node& parent, const char* name, ph::ui::SpritePtr sprite,
                                const glm::vec4& color) {
  auto& rect = ph::ui::CreateElement(parent, name);
  rect.Place({0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto& image = rect.GetNode().AddComponent<ph::ui::Image>(std::move(sprite), color);
  image.SetRaycastTarget(false);
  return rect;
}

}  // namespace

JoystickView& JoystickView::Create(ph::Engine& engine) {
  ph::ui::Canvas& canvas = ph::ui::Canvas::Create(engine, "JoystickCanvas");
  canvas.SetSortOrder(50);
  engine.DontDestroyOnLoad(canvas.GetNode());
  return canvas.GetNode().AddComponent<JoystickView>();
}

void JoystickView::Awake() {
  _ring = MakeDisc(GetNode(), "JoystickRing", Disc(0.82f, "joystick_ring"), {1, 1, 1, 0.55f});
  _knob = MakeDisc(GetNode(), "JoystickKnob", Disc(0, "joystick_knob"), {1, 1, 1, 0.85f});
  _ring->GetNode().SetActive(false);
  _knob->GetNode().SetActive(false);
  // The base values must be read before FollowUiScale first overwrites the settings.
  const ph::JoystickSettings& base = GetEngine().System<ph::JoystickAxes>().Settings();
  _baseRadius = base.floatingRadius;
  _baseTapSlop = base.tapSlop;
  _onUiScale =
      ui::AccessibilitySettings::Of(GetEngine()).OnChanged().Subscribe([this] { FollowUiScale(); });
  FollowUiScale();
}

void JoystickView::FollowUiScale() {
  auto& axes = GetEngine().System<ph::JoystickAxes>();
  ph::JoystickSettings settings = axes.Settings();
  const float scale = ui::AccessibilitySettings::Of(GetEngine()).Scale();
  // Scales the stored base, not the current settings, so changes don't compound: a base of 80
  // becomes 120 at scale 1.5 and 80 again at 1.
  settings.floatingRadius = _baseRadius * scale;
  // Who needs a larger UI points less precisely: a tap may wander as much farther.
  settings.tapSlop = _baseTapSlop * scale;
  axes.SetSettings(settings);
}

void JoystickView::LateUpdate() {
  const auto& view = GetEngine().System<ph::JoystickAxes>().FloatingJoystick();
  _ring->GetNode().SetActive(view.visible);
  _knob->GetNode().SetActive(view.visible);
  if (!view.visible) return;
  auto* canvas = GetNode().GetComponent<ph::ui::Canvas>();
  const float scale = canvas->ScaleFactor();
  // With a height of 1000 and a canvas scale of 2, the window point (300, 800) lands at (150,
  // 100).
  const float height = static_cast<float>(ph::Screen::Height());
  // The joystick speaks window units with y down; the canvas has y up.
  auto toCanvas = [&](glm::vec2 p) { return glm::vec2(p.x, height - p.y) / scale; };
  const float diameter = 2 * view.radius / scale;
  _ring->Place({0, 0}, {0.5f, 0.5f}, toCanvas(view.centre), {diameter, diameter});
  _knob->Place({0, 0}, {0.5f, 0.5f}, toCanvas(view.knob), glm::vec2(diameter * 0.45f));
}

}  // namespace app
