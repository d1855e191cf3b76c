/*
 * Sets up a canvas node, keeps the canvas registered with the UI system while it is enabled, and
 * derives its scale. The scale is worked out afresh from the current screen size on each call, so
 * a resized window needs no notification.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ph::ui {

Canvas& Canvas::Create(Engine& engine, std::string name, const glm::vec2& referenceResolution,
                       float matchWidthOrHeight) {
  Node& node = engine.CreateNode(std::move(name));
  node.AddComponent<RectTransform>().Stretch();
  return node.AddComponent<Canvas>(referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::ScreenSize() const {
  // At least one pixel each way, which keeps the logarithms in ScaleFactor finite.
  return glm::max(glm::vec2(Screen::Size()), glm::vec2(1.0f));
}

float Canvas::ScaleFactor() const {
  const float user = std::max(_userScale, 1e-2f);
  if (_mode == ScaleMode::ConstantPixelSize) return std::max(_constantScale * user, 1e-4f);
  const glm::vec2 screen = ScreenSize();
  const glm::vec2 ref = glm::max(_reference, glm::vec2(1.0f));
  const float m = std::clamp(_match, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / ref.x);
  const float logH = std::log2(screen.y / ref.y);
  // At 3840 x 1080 against 1920 x 1080 with match 0.25, logW is 1 and logH is 0, so the scale is
  // 2^0.75, about 1.68, times the user scale.
  return std::exp2(logW + (logH - logW) * m) * user;
}

void Canvas::OnEnable() {
  GetEngine().System<UiSystem>().Add(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetEngine().FindSystem<UiSystem>()) ui->Remove(*this);
}

}  // namespace ph::ui
