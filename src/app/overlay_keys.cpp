#include "app/overlay_keys.h"

#include "platform/core/engine.h"
#include "ui/accessibility_settings.h"
#include "ui/flow_overlay.h"
#include "ui/pause_menu.h"

namespace app {

namespace {

bool Apply(ph::Engine& engine, SDL_Keycode key) {
  ui::AccessibilitySettings& settings = ui::AccessibilitySettings::Of(engine);
  switch (key) {
    case SDLK_TAB:
      if (auto* overlay = engine.FindComponent<ui::FlowOverlay>(true)) overlay->Toggle();
      return true;
    case SDLK_F6:
      settings.SetHighContrast(!settings.HighContrast());
      return true;
    case SDLK_F7:
      settings.StepScale(-1);
      return true;
    case SDLK_F8:
      settings.StepScale(1);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool HandleOverlayKeys(ph::Engine& engine, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
  if (!Apply(engine, event.key.keysym.sym)) return false;
  // The settings page, if open, shows the new values.
  if (auto* menu = engine.FindComponent<ui::PauseMenu>(true)) menu->RefreshRows();
  return true;
}

}  // namespace app
