/*
 * Anchors the node's rectangle to the safe area, expressed as fractions of the screen size.
 */
#include "ui/safe_area_filter.h"

#include "platform/core/node.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

namespace ui {

SafeAreaFilter::Anchors SafeAreaFilter::SafeAreaAnchors(const ph::Rect& safeArea,
                                                        glm::ivec2 screenSize) {
  const glm::vec2 screen(screenSize);
  // A screen without a size would divide by zero, so the anchors stay at the full 0 to 1.
  // Otherwise 100 pixels kept free below on a 2000 pixel high screen give a lower anchor of 0.05.
  if (screen.x <= 0 || screen.y <= 0) return {};
  return {glm::vec2(safeArea.x, safeArea.y) / screen,
          glm::vec2(safeArea.x + safeArea.width, safeArea.y + safeArea.height) / screen};
}

void SafeAreaFilter::Awake() {
  auto* rect = GetNode().GetComponent<ph::ui::RectTransform>();
  if (!rect) return;
  const Anchors a = SafeAreaAnchors(ph::Screen::SafeArea(), ph::Screen::Size());
  rect->SetAnchors(a.min, a.max);
}

}  // namespace ui
