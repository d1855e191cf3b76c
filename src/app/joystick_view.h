#pragma once
// The on-screen joystick as a phone shows it: a ring where the press began and a knob under
// the finger, drawn while the floating joystick is held. It never catches the pointer itself.

#include "platform/core/component.h"
#include "platform/core/engine.h"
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
  ph::Ref<ph::ui::RectTransform> _ring;
  ph::Ref<ph::ui::RectTransform> _knob;
};

}  // namespace app
