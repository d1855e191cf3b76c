#pragma once
// LayoutController: a component that places its node's children. The UI system runs every
// enabled one on an active node before each draw and hit test, parents before children, so a
// controller sees this frame's positions of everything the frame loop has moved.

#include "platform/core/component.h"

namespace ph::ui {

class LayoutController : public Component {
 public:
  // Places the children now.
  virtual void ApplyLayout() = 0;
};

}  // namespace ph::ui
