#pragma once
// UiScaleFollower: keeps its canvas at the player's UI size (AccessibilitySettings), from its
// first frame on and at every change. Everything on the canvas grows with it: the HUD, the
// world labels, the panels, the tutorial's pointer text.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace ui {

class UiScaleFollower : public ph::Component {
 protected:
  void Awake() override;

 private:
  void Apply();
  ph::Subscription _onChanged;
};

}  // namespace ui
