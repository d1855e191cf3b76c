#pragma once
// GameSpeedView: the HUD's readout of the game speed ("x2"), and "Paused" while the clock
// stands still.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph::ui {
class Text;
}

namespace ui {

class GameSpeedView : public ph::Component {
 public:
  void SetText(ph::Ref<ph::ui::Text> text) { _text = text; }

 protected:
  void LateUpdate() override;

 private:
  ph::Ref<ph::ui::Text> _text;
};

}  // namespace ui
