/*
 * Passes the toggle's value to the vibration service and the icon.
 */
#include "ui/taptic_toggle_button.h"

#include "framework/vibro/vibro_manager.h"

namespace ui {

bool TapticToggleButton::StoredIsOn() const {
  return basalt::VibroManager::Instance().Enabled();
}

void TapticToggleButton::OnClick(bool enabled) {
  basalt::IVibroManager& vibro = basalt::VibroManager::Instance();
  vibro.SetEnabled(enabled);
  UpdateImage(enabled);
  // Must follow SetEnabled, so that the service is already on when the impact is requested.
  if (enabled) vibro.Call(basalt::VibroType::ImpactMedium);
}

}  // namespace ui
