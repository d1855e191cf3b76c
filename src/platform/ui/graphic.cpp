/*
 * Gives graphics without a preferred size of their own their current rectangle, or zero without a
 * RectTransform.
 */
#include "platform/ui/graphic.h"

namespace ph::ui {

glm::vec2 Graphic::PreferredSize() const {
  const RectTransform* r = GetRect();
  return r ? r->Size() : glm::vec2(0.0f);
}

}  // namespace ph::ui
