#pragma once
// TapticToggleButton: the vibration switch of the settings bar. Its toggle is on while
// vibration is enabled; the vibration service stores the switch. Switching it on gives one
// medium impact at once as confirmation.

#include "ui/settings_toggle_button.h"

namespace ui {

class TapticToggleButton : public SettingsToggleButton {
 public:
  void OnClick(bool enabled) override;

 protected:
  bool StoredIsOn() const override;
};

}  // namespace ui
