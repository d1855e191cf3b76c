/*
 * Fills a count text and an icon, skipping whichever widget is not wired; SetActive switches the
 * whole node directly, apart from the inherited Show and Hide.
 */
#include "ui/counter_view.h"

#include <fmt/format.h>

#include "platform/core/node.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ui {

std::string CounterView::FormatCount(int currentCount, int maxCount) {
  return fmt::format("{}/{}", currentCount, maxCount);
}

void CounterView::UpdateText(int currentCount, int maxCount) {
  if (_countDisplay) _countDisplay->SetText(FormatCount(currentCount, maxCount));
}

void CounterView::SetActive(bool active) {
  GetNode().SetActive(active);
}

void CounterView::UpdateIcon(ph::ui::SpritePtr icon) {
  if (_icon) _icon->SetSprite(std::move(icon));
}

}  // namespace ui
