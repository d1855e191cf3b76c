#pragma once
// TapticToggleButton: the vibration switch of the settings bar. Its toggle is on while
// vibration is enabled; the vibration service stores the switch. Switching it on gives one
// medium impact at once as confirmation.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class Toggle;
}

namespace ui {

class ImageSpriteToggle;

class TapticToggleButton : public ph::Component {
 public:
  void OnClick(bool enabled);
  void UpdateImage(bool enabled);

  ph::ui::Toggle* GetToggle() const { return _toggle.Get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  ph::Ref<ImageSpriteToggle> _imageSpriteToggle;
  ph::Ref<ph::ui::Toggle> _toggle;
  ph::Subscription _valueChanged;
};

}  // namespace ui
