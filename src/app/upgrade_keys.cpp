#include "app/upgrade_keys.h"

#include "platform/core/engine.h"
#include "ui/upgrade_panel.h"

namespace app {

namespace {

int ButtonIndex(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    switch (event.key.keysym.sym) {
      case SDLK_1:
      case SDLK_KP_1:
        return 0;
      case SDLK_2:
      case SDLK_KP_2:
        return 1;
      default:
        return -1;
    }
  }
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) return 0;
    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) return 1;
  }
  return -1;
}

}  // namespace

bool PressUpgradeButton(ph::Engine& engine, const SDL_Event& event) {
  const int index = ButtonIndex(event);
  if (index < 0) return false;
  ui::UpgradePanel* panel = engine.FindComponent<ui::UpgradePanel>(true);
  if (!panel || !panel->IsInteractable()) return false;
  panel->PressButton(index);
  return true;
}

}  // namespace app
