#pragma once
// The on-screen joystick as a phone shows it: a ring where the press began and a knob under
// the finger, drawn while the floating joystick is held. It never catches the pointer itself.
// The joystick grows with the player's UI size: its radius, drawn and steered alike, is the
// input's own radius times the UI scale, so a drag to the ring's edge is always full steering,
// and so does the way a press may wander and still be a tap (a click to walk there).

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class RectTransform;
}

namespace app {

class JoystickView : public ph::Component {
 public:
  // A persistent canvas above the park and below the loading screen.
  static JoystickView& Create(ph::Engine& engine);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void FollowUiScale();

  float _baseRadius = 0;
  float _baseTapSlop = 0;
  ph::Subscription _onUiScale;
  ph::Ref<ph::ui::RectTransform> _ring;
  ph::Ref<ph::ui::RectTransform> _knob;
};

}  // namespace app
