#pragma once
// A switch of the settings bar: a toggle with an icon that cross-fades between its on and off
// sprites (ImageSpriteToggle) on the same node. At the first frame it takes the stored state,
// before it listens, so taking it is not taken for a press; then each press goes to OnClick.
// SoundToggleButton and TapticToggleButton say what is stored and what a press does.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class Toggle;
}

namespace ui {

class ImageSpriteToggle;

class SettingsToggleButton : public ph::Component {
 public:
  virtual void OnClick(bool enabled) = 0;
  // The icon's on sprite when `enabled`.
  void UpdateImage(bool enabled);

  ph::ui::Toggle* GetToggle() const { return _toggle.Get(); }

 protected:
  void Awake() override;
  void Start() override;

  // The toggle's state as stored.
  virtual bool StoredIsOn() const = 0;
  // Whether the icon shows its on sprite while the toggle is `isOn`.
  virtual bool ImageEnabled(bool isOn) const { return isOn; }

 private:
  ph::Ref<ImageSpriteToggle> _imageSpriteToggle;
  ph::Ref<ph::ui::Toggle> _toggle;
  ph::Subscription _valueChanged;
};

}  // namespace ui
