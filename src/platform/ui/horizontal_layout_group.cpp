/*
 * Lays the row out in two passes over the active children that have a RectTransform. The first
 * settles a size for each child; the second turns the row's total width into a starting x and
 * writes each child's anchors, size delta and anchored position. Nothing is kept between calls, so
 * each run starts from the children as they are now.
 */
#include "platform/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/core/node.h"

namespace ph::ui {

namespace {

// A graphic that reports (0, 0), such as an image without a sprite, counts as having no preference
// and keeps its present size.
glm::vec2 Preferred(const RectTransform& r) {
  if (const Graphic* g = r.GetNode().GetComponent<Graphic>()) {
    const glm::vec2 p = g->PreferredSize();
    if (p.x > 0 || p.y > 0) return p;
  }
  return r.Size();
}

}  // namespace

void HorizontalLayoutGroup::ApplyLayout() {
  const RectTransform* self = GetNode().GetComponent<RectTransform>();
  if (!self) return;
  const Rect area = self->LocalRect();
  std::vector<RectTransform*> kids;
  for (const auto& c : GetNode().Children())
    if (c->ActiveSelf())
      if (auto* r = c->GetComponent<RectTransform>()) kids.push_back(r);
  if (kids.empty()) return;

  const float innerW = area.width - _padding.left - _padding.right;
  const float innerH = area.height - _padding.top - _padding.bottom;
  const float gaps = _spacing * static_cast<float>(kids.size() - 1);
  std::vector<glm::vec2> sizes;
  for (RectTransform* r : kids) {
    glm::vec2 s = r->Size();
    // With innerW 320, spacing 10 and three children, each gets (320 - 20) / 3 = 100; the clamp
    // stops large gaps from giving negative widths.
    if (_controlWidth)
      s.x = _expandWidth ? std::max(0.0f, (innerW - gaps) / static_cast<float>(kids.size()))
                         : Preferred(*r).x;
    if (_controlHeight) s.y = _expandHeight ? innerH : std::min(Preferred(*r).y, innerH);
    sizes.push_back(s);
  }
  float rowW = gaps;
  for (const glm::vec2& s : sizes) rowW += s.x;

  // This needs TextAnchor numbered row by row from the top left: 5 gives column 2 (all spare width
  // on the left) and row 1 (half the spare height above).
  const int a = static_cast<int>(_alignment);
  const int column = a % 3, row = a / 3;
  float x = area.x + _padding.left + (innerW - rowW) * (column * 0.5f);
  const float top = area.y + area.height - _padding.top;
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform& r = *kids[i];
    const glm::vec2 s = sizes[i];
    const float y = top - (innerH - s.y) * (row * 0.5f);  // the child's top edge
    // Anchored at the group's top-left, so the group's own size decides nothing more.
    r.SetAnchor({0, 1});
    r.SetSizeDelta(s);
    const glm::vec2 pivotAt{x + s.x * r.Pivot().x, y - s.y * (1 - r.Pivot().y)};
    // Anchor (0, 1) is the group rectangle's top-left corner.
    r.SetAnchoredPosition(pivotAt - glm::vec2(area.x, area.y + area.height));
    x += s.x + _spacing;
  }
}

}  // namespace ph::ui
