#include "ui/label_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "park/customer_queue.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/above_target_display.h"

namespace ui {

namespace {

using Box = LabelLayout::Box;

// The move that brings `b` inside `bounds`, kGap in from each edge (to the bottom-left when
// it is larger than they are).
glm::vec2 FitInside(const Box& b, const Box& bounds) {
  glm::vec2 d(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = bounds.min[axis] + LabelLayout::kGap;
    const float hi = bounds.max[axis] - LabelLayout::kGap;
    if (b.max[axis] > hi) d[axis] = hi - b.max[axis];
    if (b.min[axis] + d[axis] < lo) d[axis] = lo - b.min[axis];
  }
  return d;
}

bool IsFree(const Box& b, const std::vector<Box>& taken) {
  return std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return b.Overlaps(t); });
}

// Half the side of the ground square kept clear around a slot: its mark and the row's frame.
constexpr float kSlotHalfSide = 0.5f;

// The four places beside `o` for a box now at `b`: above, below, left and right of it.
std::array<glm::vec2, 4> Beside(const Box& b, const Box& o) {
  const float g = LabelLayout::kGap;
  return {glm::vec2(0, o.max.y + g - b.min.y), glm::vec2(0, o.min.y - g - b.max.y),
          glm::vec2(o.min.x - g - b.max.x, 0), glm::vec2(o.max.x + g - b.min.x, 0)};
}

float Length2(const glm::vec2& v) {
  return v.x * v.x + v.y * v.y;
}

}  // namespace

std::vector<LabelLayout::Placed> LabelLayout::Place(const std::vector<Box>& wanted,
                                                    const std::vector<Box>& obstacles,
                                                    const Box& bounds,
                                                    const std::vector<Box>& ground,
                                                    const std::vector<Rules>& rules) {
  std::vector<Placed> placed;
  placed.reserve(wanted.size());
  std::vector<Box> taken = obstacles;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const Box& w = wanted[i];
    const Rules rule = i < rules.size() ? rules[i] : Rules{};
    // What this box keeps clear of (a copy only for the few that keep off the ground).
    std::vector<Box> withGround;
    if (rule.keepsOffGround && !ground.empty()) {
      withGround = taken;
      withGround.insert(withGround.end(), ground.begin(), ground.end());
    }
    const std::vector<Box>& inTheWay = withGround.empty() ? taken : withGround;
    const glm::vec2 fitted = FitInside(w, bounds);
    std::optional<glm::vec2> best;
    auto consider = [&](const glm::vec2& d) {
      const Box b = w.Moved(d);
      const glm::vec2 fit = d + FitInside(b, bounds);
      if (!IsFree(w.Moved(fit), inTheWay)) return false;
      if (!best || Length2(fit) < Length2(*best)) best = fit;
      return true;
    };
    if (!consider(fitted)) {
      // One step beside whatever is in the way; when every such place is taken too, a second
      // step from each of them (a label boxed in on one side and by a neighbour on the other).
      std::vector<glm::vec2> firstSteps;
      for (const Box& o : inTheWay)
        for (const glm::vec2& d : Beside(w.Moved(fitted), o))
          if (!consider(fitted + d)) firstSteps.push_back(fitted + d);
      if (!best)
        for (const glm::vec2& first : firstSteps) {
          const Box at = w.Moved(first);
          for (const Box& o : inTheWay)
            if (at.Overlaps(o))
              for (const glm::vec2& d : Beside(at, o)) consider(first + d);
        }
    }
    if (!best || Length2(*best) > rule.maxMove * rule.maxMove) {
      if (std::isfinite(rule.maxMove)) {
        placed.push_back({fitted, true});
        continue;
      }
    }
    if (!best && !rule.alwaysShown && !IsFree(w.Moved(fitted), obstacles)) {
      placed.push_back({fitted, true});
      continue;
    }
    // Nowhere free (a screen full of labels): it keeps its own place rather than wander off.
    const glm::vec2 move = best.value_or(fitted);
    placed.push_back({move, false});
    taken.push_back(w.Moved(move));
  }
  return placed;
}

std::vector<Box> LabelLayout::GroundBoxes(const glm::mat3& toCanvas, const glm::vec2& areaMin,
                                          const glm::vec2& areaSize) const {
  std::vector<Box> boxes;
  const ph::Camera* camera = ph::Camera::Main();
  if (!camera) return boxes;
  // The screen box of world points, or none when one lies behind the camera.
  auto screenBox = [&](std::initializer_list<glm::vec3> points) -> std::optional<Box> {
    Box box{glm::vec2(std::numeric_limits<float>::max()),
            glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& at : points) {
      const glm::vec3 viewport = camera->WorldToViewportPoint(at);
      if (viewport.z <= 0) return std::nullopt;
      const glm::vec2 p = ph::ui::Apply(toCanvas, areaMin + glm::vec2(viewport) * areaSize);
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    return box;
  };
  for (const auto& ref : _queues) {
    const park::CustomerQueue* queue = ref.Get();
    if (!queue || !queue->GetNode().ActiveInHierarchy()) continue;
    // A row is straight: its first and last slots' squares bound it.
    const ph::Node* first = queue->SlotAt(0);
    const ph::Node* last = queue->SlotAt(queue->MaxPointsCount() - 1);
    if (!first || !last) continue;
    const float h = kSlotHalfSide;
    const glm::vec3 a = first->Position(), b = last->Position();
    const auto box =
        screenBox({a + glm::vec3(-h, 0, -h), a + glm::vec3(h, 0, -h), a + glm::vec3(-h, 0, h),
                   a + glm::vec3(h, 0, h), b + glm::vec3(-h, 0, -h), b + glm::vec3(h, 0, -h),
                   b + glm::vec3(-h, 0, h), b + glm::vec3(h, 0, h)});
    if (box) boxes.push_back(*box);
  }
  for (const auto& ref : _figures) {
    const ph::Node* figure = ref.Get();
    if (!figure || !figure->ActiveInHierarchy()) continue;
    const glm::vec3 f = figure->Position();
    const float w = kFigureHalfWidth, top = kFigureHeight;
    const auto box =
        screenBox({f + glm::vec3(-w, 0, -w), f + glm::vec3(w, 0, -w), f + glm::vec3(-w, 0, w),
                   f + glm::vec3(w, 0, w), f + glm::vec3(-w, top, -w), f + glm::vec3(w, top, -w),
                   f + glm::vec3(-w, top, w), f + glm::vec3(w, top, w)});
    if (box) boxes.push_back(*box);
  }
  return boxes;
}

Box LabelLayout::CanvasBox(const ph::ui::RectTransform& rect) {
  const ph::Rect r = rect.LocalRect();
  const glm::mat3 m = rect.LocalToCanvas();
  Box box{glm::vec2(std::numeric_limits<float>::max()),
          glm::vec2(std::numeric_limits<float>::lowest())};
  for (const glm::vec2& c :
       {glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x, r.y + r.height),
        glm::vec2(r.x + r.width, r.y + r.height)}) {
    const glm::vec2 p = ph::ui::Apply(m, c);
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

void LabelLayout::ApplyLayout() {
  auto* views = GetNode().GetComponent<ph::ui::RectTransform>();
  if (!views) return;
  const Box bounds = CanvasBox(*views);
  const ph::Rect area = views->LocalRect();
  const glm::mat3 toCanvas = views->LocalToCanvas();

  // A panel may lie on another canvas (with a scale of its own): go through screen pixels.
  const ph::ui::Canvas* canvas = views->GetCanvas();
  std::vector<Box> obstacles;
  for (const auto& panel : _keepOuts) {
    if (!panel || !canvas || !panel->GetNode().ActiveInHierarchy()) continue;
    const ph::Rect r = panel->ScreenRect();
    obstacles.push_back({canvas->ScreenToCanvasPoint({r.x, r.y}),
                         canvas->ScreenToCanvasPoint({r.x + r.width, r.y + r.height})});
  }

  // Shown labels are placed first. A label shrinking away (hidden, still drawn while its
  // animation runs) comes after them: it steps aside for them, never they for it, so a count
  // that appears where another is leaving keeps its place and is not drawn over.
  std::vector<ph::ui::RectTransform*> rects, leavingRects;
  std::vector<Box> wanted, leaving;
  std::vector<Rules> rules, leavingRules;
  std::vector<AboveTargetDisplay*> labels, leavingLabels;
  for (const auto& child : GetNode().Children()) {
    if (!child->ActiveInHierarchy()) continue;
    auto* label = child->GetComponent<AboveTargetDisplay>();
    auto* rect = child->GetComponent<ph::ui::RectTransform>();
    if (!label || !rect) continue;
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    if (!label->IsInitialized() || !label->OnScreen()) continue;
    // The label's full-size rectangle with no nudge: a label growing in or shrinking out
    // claims its whole place, so its neighbours do not shift while it animates.
    const glm::vec2 anchorAt =
        ph::ui::Apply(toCanvas, glm::vec2(area.x, area.y) +
                                    rect->AnchorMin() * glm::vec2(area.width, area.height));
    const glm::vec2 size = rect->Size();
    const glm::vec2 min = anchorAt - rect->Pivot() * size;
    (label->IsShown() ? rects : leavingRects).push_back(rect);
    (label->IsShown() ? wanted : leaving).push_back({min, min + size});
    Rules rule{.keepsOffGround = label->KeepsOffGroundMarks(), .alwaysShown = label->AlwaysShown()};
    // Out of the way, it comes back only once a place well within the limit is free, so it
    // does not blink at the limit while the camera moves.
    if (label->StepsBackWhenCrowded())
      rule.maxMove = std::max(size.x, size.y) * (label->CrowdedOut() ? 0.75f : 1.0f);
    (label->IsShown() ? rules : leavingRules).push_back(rule);
    (label->IsShown() ? labels : leavingLabels).push_back(label);
  }
  rects.insert(rects.end(), leavingRects.begin(), leavingRects.end());
  wanted.insert(wanted.end(), leaving.begin(), leaving.end());
  rules.insert(rules.end(), leavingRules.begin(), leavingRules.end());
  labels.insert(labels.end(), leavingLabels.begin(), leavingLabels.end());

  const std::vector<Box> ground =
      GroundBoxes(toCanvas, {area.x, area.y}, {area.width, area.height});
  const std::vector<Placed> placed = Place(wanted, obstacles, bounds, ground, rules);
  for (size_t i = 0; i < rects.size(); ++i) {
    rects[i]->SetAnchoredPosition(placed[i].move);
    labels[i]->SetCrowdedOut(placed[i].steppedBack);
  }
}

}  // namespace ui
