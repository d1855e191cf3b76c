#pragma once
// UiScaleFollower: keeps its canvas at the player's UI size (AccessibilitySettings), from its
// first frame on and at every change. Everything on the canvas grows with it: the HUD, the
// world labels, the panels, the tutorial's pointer text. A canvas that holds one large panel
// (the pause menu) names it with KeepInside: the canvas then grows only as far as that panel
// still fits the screen, so no button of it ends up beyond the edge.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class RectTransform;
}

namespace ui {

class UiScaleFollower : public ph::Component {
 public:
  void KeepInside(ph::Ref<ph::ui::RectTransform> panel);

 protected:
  void Awake() override;
  // The screen may change size at any time.
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  ph::Subscription _onChanged;
  ph::Ref<ph::ui::RectTransform> _keepInside;
};

}  // namespace ui
