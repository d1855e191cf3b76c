#pragma once
// HorizontalLayoutGroup: places its active children in a row inside its rectangle, left to
// right, with padding around and spacing between. ChildAlignment puts the row (and each child
// within the row's height) at a side or the middle. With ControlChildWidth the group sets the
// children's widths: their preferred widths (an image's sprite, a text's extent), or equal
// shares of the room with ChildForceExpandWidth; ControlChildHeight does the same for
// heights, filling the inner height. The layout runs before every draw and hit test.

#include "platform/ui/layout_controller.h"
#include "platform/ui/text.h"

namespace ph::ui {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class HorizontalLayoutGroup : public LayoutController {
 public:
  const Padding& GetPadding() const { return _padding; }
  void SetPadding(const Padding& p) { _padding = p; }
  float Spacing() const { return _spacing; }
  void SetSpacing(float s) { _spacing = s; }
  TextAnchor ChildAlignment() const { return _alignment; }
  void SetChildAlignment(TextAnchor a) { _alignment = a; }
  bool ControlChildWidth() const { return _controlWidth; }
  bool ControlChildHeight() const { return _controlHeight; }
  void SetControlChildSize(bool width, bool height) {
    _controlWidth = width;
    _controlHeight = height;
  }
  bool ChildForceExpandWidth() const { return _expandWidth; }
  bool ChildForceExpandHeight() const { return _expandHeight; }
  void SetChildForceExpand(bool width, bool height) {
    _expandWidth = width;
    _expandHeight = height;
  }

  // Places the children now.
  void ApplyLayout() override;

 private:
  Padding _padding;
  float _spacing = 0;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _controlWidth = false;
  bool _controlHeight = false;
  bool _expandWidth = false;
  bool _expandHeight = false;
};

}  // namespace ph::ui
