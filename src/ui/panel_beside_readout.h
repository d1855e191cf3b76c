#pragma once
// PanelBesideReadout: keeps the pause menu's panel clear of the corner readout ("Paused") that
// shows over it. It sits on the node that holds the panel; while the panel's box would run into
// the readout's text (the wide Controls page on a wide screen), the panel moves sideways, as
// little as keeps a gap, and never past the screen's other edge. A screen with room above the
// panel (4:3) leaves it centred; a panel as wide as the screen (4:3 at 200 %) cannot move.

#include "platform/core/object.h"
#include "platform/ui/layout_controller.h"

namespace ph::ui {
class RectTransform;
class Text;
}  // namespace ph::ui

namespace ui {

class PanelBesideReadout : public ph::ui::LayoutController {
 public:
  static constexpr float kGap = 24.0f;

  void Set(ph::Ref<ph::ui::RectTransform> panel, ph::Ref<ph::ui::Text> readout) {
    _panel = panel;
    _readout = readout;
  }
  void ApplyLayout() override;

 private:
  ph::Ref<ph::ui::RectTransform> _panel;
  ph::Ref<ph::ui::Text> _readout;
};

}  // namespace ui
