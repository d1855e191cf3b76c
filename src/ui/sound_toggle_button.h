#pragma once
// SoundToggleButton: the sound switch of the settings bar. Its toggle is on while the master
// layer is muted. At the first frame it takes the stored master mute, then each press flips
// the master mute (which the audio settings manager stores) and cross-fades the icon: the on
// sprite while sound is audible.

#include "ui/settings_toggle_button.h"

namespace ui {

class SoundToggleButton : public SettingsToggleButton {
 public:
  void OnClick(bool enabled) override;

 protected:
  bool StoredIsOn() const override;
  bool ImageEnabled(bool isOn) const override { return !isOn; }
};

}  // namespace ui
