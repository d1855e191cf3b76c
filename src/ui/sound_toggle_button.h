#pragma once
// SoundToggleButton: the sound switch of the settings bar. Its toggle is on while the master
// layer is muted. At the first frame it takes the stored master mute, then each press flips
// the master mute (which the audio settings manager stores) and cross-fades the icon: the on
// sprite while sound is audible.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class Toggle;
}

namespace ui {

class ImageSpriteToggle;

class SoundToggleButton : public ph::Component {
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
