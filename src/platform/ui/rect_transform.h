#pragma once
// RectTransform: the rectangle of a UI element, placed inside its parent's rectangle.
//
// Units are canvas units (the reference resolution's pixels); y runs up, (0, 0) is the
// bottom-left. The anchors are fractions of the parent's rectangle: equal anchors pin the
// element's pivot to one point of the parent (a fixed-size element), different anchors
// stretch it with the parent. SizeDelta is what the rectangle adds to the anchors' span
// (its plain size when the anchors are equal); AnchoredPosition moves the pivot away from
// the anchors' reference point. Scale and rotation (about the screen axis) come from the node's
// local transform and act around the pivot, and pass on to the children, so a bar folds with
// its contents when its x scale goes to 0.
//
// The node's local position plays no part: placement is the anchors' job.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/render/camera_math.h"

namespace ph::ui {

class Canvas;

class RectTransform : public Component {
 public:
  RectTransform() = default;

  const glm::vec2& AnchorMin() const { return _anchorMin; }
  const glm::vec2& AnchorMax() const { return _anchorMax; }
  const glm::vec2& Pivot() const { return _pivot; }
  const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
  const glm::vec2& SizeDelta() const { return _sizeDelta; }
  RectTransform& SetAnchorMin(const glm::vec2& a) {
    _anchorMin = a;
    return *this;
  }
  RectTransform& SetAnchorMax(const glm::vec2& a) {
    _anchorMax = a;
    return *this;
  }
  RectTransform& SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    _anchorMin = min;
    _anchorMax = max;
    return *this;
  }
  // Both anchors on one point of the parent, e.g. (1, 1) for the top-right corner.
  RectTransform& SetAnchor(const glm::vec2& a) { return SetAnchors(a, a); }
  RectTransform& SetPivot(const glm::vec2& p) {
    _pivot = p;
    return *this;
  }
  RectTransform& SetAnchoredPosition(const glm::vec2& p) {
    _anchoredPosition = p;
    return *this;
  }
  RectTransform& SetSizeDelta(const glm::vec2& s) {
    _sizeDelta = s;
    return *this;
  }
  // Anchors, pivot and position in one go: a fixed-size element pinned at `anchor`.
  RectTransform& Place(const glm::vec2& anchor, const glm::vec2& pivot,
                       const glm::vec2& anchoredPosition, const glm::vec2& size);
  // Anchors at the parent's corners: the element covers the parent, inset by `inset`.
  RectTransform& Stretch(float inset = 0);

  // The rectangle's size in canvas units (before this node's scale).
  glm::vec2 Size() const;
  // Changes SizeDelta so that Size() becomes `size` under the current anchors.
  RectTransform& SetSize(const glm::vec2& size);
  RectTransform& SetSize(float width, float height) { return SetSize({width, height}); }

  // The rectangle in this element's own space: the pivot is the origin.
  Rect LocalRect() const;
  // This element's space to the canvas's (canvas units, origin at the canvas's bottom-left).
  glm::mat3 LocalToCanvas() const;
  // ... and to screen pixels (bottom-left origin), through the canvas's scale factor.
  glm::mat3 LocalToScreen() const;
  // Corners in screen pixels, counter-clockwise from the bottom-left of the rectangle.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The axis-aligned bounds of the corners, in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(const glm::vec2& screenPoint) const;
  glm::vec2 ScreenToLocalPoint(const glm::vec2& screenPoint) const;

  // The nearest canvas at or above this node, or null.
  Canvas* GetCanvas() const;
  RectTransform* ParentRect() const;

 private:
  glm::vec2 ParentSize() const;

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _pivot{0.5f};
  glm::vec2 _anchoredPosition{0.0f};
  glm::vec2 _sizeDelta{100.0f};
};

// A new child node of `parent` with a RectTransform (fixed 100 x 100, centred).
RectTransform& CreateElement(Node& parent, std::string name);

// 2-D affine helpers of the UI's maths.
glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p);
float RotationAboutScreenAxis(const glm::quat& q);  // radians, counter-clockwise

}  // namespace ph::ui
