/*
 * Works out where a UI rectangle lies by walking up its parents at each query; no result is
 * stored, so a changed parent shows at once. Size and LocalRect give the box around the pivot,
 * LocalToCanvas chains the placements up to the canvas, and LocalToScreen adds the canvas's scale.
 * Corners, bounds and hit tests build on these. A node with a Canvas ends the walk, with the
 * canvas's size and an identity matrix.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace ph::ui {

namespace {

glm::mat3 Translate(const glm::vec2& t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::mat3 RotateScale(float radians, const glm::vec2& s) {
  const float c = std::cos(radians), sn = std::sin(radians);
  glm::mat3 m(1.0f);
  // The columns are where the x and y axes land: scale applies first, then the rotation.
  m[0] = glm::vec3(c * s.x, sn * s.x, 0);
  m[1] = glm::vec3(-sn * s.y, c * s.y, 0);
  return m;
}

}  // namespace

glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

float RotationAboutScreenAxis(const glm::quat& q) {
  const glm::vec3 x = q * glm::vec3(1, 0, 0);
  // An x axis turned straight along the view has no direction on the screen, so the angle is taken
  // as 0.
  if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
  return std::atan2(x.y, x.x);
}

RectTransform& RectTransform::Place(const glm::vec2& anchor, const glm::vec2& pivot,
                                    const glm::vec2& anchoredPosition, const glm::vec2& size) {
  _anchorMin = _anchorMax = anchor;
  _pivot = pivot;
  _anchoredPosition = anchoredPosition;
  _sizeDelta = size;
  return *this;
}

RectTransform& RectTransform::Stretch(float inset) {
  _anchorMin = glm::vec2(0);
  _anchorMax = glm::vec2(1);
  _anchoredPosition = glm::vec2(0);
  // Both sides lose the inset: 10 in a parent 200 wide gives 180. The pivot stays as it was, and
  // the margins are even when it is in the middle.
  _sizeDelta = glm::vec2(-2 * inset);
  return *this;
}

Canvas* RectTransform::GetCanvas() const {
  return GetNode().GetComponentInParent<Canvas>();
}

// Looks one level up only. Under a parent node without a RectTransform, the element is placed as
// if in a rectangle of size 0 at the origin.
RectTransform* RectTransform::ParentRect() const {
  Node* p = GetNode().Parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return glm::vec2(0.0f);
  const Rect r = parent->LocalRect();
  return {r.width, r.height};
}

glm::vec2 RectTransform::Size() const {
  if (const Canvas* c = GetNode().GetComponent<Canvas>()) return c->Size();
  return (_anchorMax - _anchorMin) * ParentSize() + _sizeDelta;
}

RectTransform& RectTransform::SetSize(const glm::vec2& size) {
  // With anchors 0 to 1 in a parent 400 wide, a size of 380 stores -20; if the parent later grows
  // to 500, the element becomes 480.
  _sizeDelta = size - (_anchorMax - _anchorMin) * ParentSize();
  return *this;
}

Rect RectTransform::LocalRect() const {
  const glm::vec2 size = Size();
  // A canvas's own space starts at its bottom-left corner, whatever its pivot says.
  const glm::vec2 pivot = GetNode().GetComponent<Canvas>() ? glm::vec2(0.0f) : _pivot;
  return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

glm::mat3 RectTransform::LocalToCanvas() const {
  if (GetNode().GetComponent<Canvas>()) return glm::mat3(1.0f);
  const RectTransform* parent = ParentRect();
  glm::mat3 parentMatrix(1.0f);
  Rect pr{};
  if (parent) {
    parentMatrix = parent->LocalToCanvas();
    pr = parent->LocalRect();
  }
  const glm::vec2 pmin{pr.x, pr.y}, psize{pr.width, pr.height};
  const glm::vec2 amin = pmin + _anchorMin * psize;
  const glm::vec2 amax = pmin + _anchorMax * psize;
  // In the parent's space: for a parent spanning -200 to 200, anchors and pivot at 1 and an
  // anchored position of -10 put the pivot at 190.
  const glm::vec2 pivotAt = amin + (amax - amin) * _pivot + _anchoredPosition;
  const Node& n = GetNode();
  return parentMatrix * Translate(pivotAt) *
         RotateScale(RotationAboutScreenAxis(n.LocalRotation()),
                     glm::vec2(n.LocalScale().x, n.LocalScale().y));
}

glm::mat3 RectTransform::LocalToScreen() const {
  const Canvas* c = GetCanvas();
  const float s = c ? c->ScaleFactor() : 1.0f;
  glm::mat3 scale(1.0f);
  scale[0][0] = s;
  scale[1][1] = s;
  return scale * LocalToCanvas();
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  const glm::mat3 m = LocalToScreen();
  const Rect r = LocalRect();
  return {Apply(m, {r.x, r.y}), Apply(m, {r.x + r.width, r.y}),
          Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x, r.y + r.height})};
}

Rect RectTransform::ScreenRect() const {
  const auto c = ScreenCorners();
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenToLocalPoint(const glm::vec2& screenPoint) const {
  const glm::mat3 m = LocalToScreen();
  // A folded element (scale 0) has no inverse; nothing lies inside it.
  if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(INFINITY);
  return Apply(glm::inverse(m), screenPoint);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
  const glm::vec2 p = ScreenToLocalPoint(screenPoint);
  const Rect r = LocalRect();
  // Points on the edges count as inside. The infinite point returned for a folded element fails
  // the upper bounds, so it is never hit.
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

RectTransform& CreateElement(Node& parent, std::string name) {
  Node& n = parent.CreateChild(std::move(name));
  return n.AddComponent<RectTransform>();
}

}  // namespace ph::ui
