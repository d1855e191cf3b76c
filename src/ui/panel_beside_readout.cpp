#include "ui/panel_beside_readout.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/label_layout.h"

namespace ui {

void PanelBesideReadout::ApplyLayout() {
  ph::ui::RectTransform* panel = _panel.Get();
  const ph::ui::Text* readout = _readout.Get();
  const auto* bounds = GetNode().GetComponent<ph::ui::RectTransform>();
  if (!panel || !bounds) return;
  glm::vec2 at = panel->AnchoredPosition();
  at.x = 0;
  panel->SetAnchoredPosition(at);
  if (!readout || !readout->IsActiveAndEnabled() || readout->GetText().empty()) return;
  const auto* readoutRect = readout->GetNode().GetComponent<ph::ui::RectTransform>();
  if (!readoutRect) return;

  using Box = LabelLayout::Box;
  const Box screen = LabelLayout::CanvasBox(*bounds);
  const Box box = LabelLayout::CanvasBox(*panel);
  // The text is right-aligned in its rectangle: only its own width counts.
  Box text = LabelLayout::CanvasBox(*readoutRect);
  const float width = readout->PreferredSize().x;
  if (width > 0) text.min.x = std::max(text.min.x, text.max.x - width);
  // Clear above or below is clear enough; beside it, a gap.
  const Box kept{{text.min.x - kGap, text.min.y}, {text.max.x + kGap, text.max.y}};
  if (!box.Overlaps(kept)) return;
  // Away from the readout's side, as far as the other edge allows.
  const bool readoutRight = text.min.x + text.max.x > screen.min.x + screen.max.x;
  const float dx = readoutRight ? std::max(kept.min.x - box.max.x, screen.min.x + kGap - box.min.x)
                                : std::min(kept.max.x - box.min.x, screen.max.x - kGap - box.max.x);
  at.x = readoutRight ? std::min(dx, 0.0f) : std::max(dx, 0.0f);
  panel->SetAnchoredPosition(at);
}

}  // namespace ui
