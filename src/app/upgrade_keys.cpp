/*
 * Turns a fresh key press or controller button into a press on the upgrade panel and notes it for
 * the recorder; while the panel is missing or not interactable, the event is left unhandled.
 */
#include "app/upgrade_keys.h"

#include "platform/input/key_bindings.h"
#include "ui/upgrade_panel.h"

namespace app {

namespace {

int ButtonIndex(ph::Engine& engine, const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    const auto& keys = engine.System<ph::KeyBindings>();
    // Checked first, so a key bound to both upgrades presses the first button.
    if (keys.Matches(ph::KeyAction::Upgrade1, event.key.keysym.scancode)) return 0;
    if (keys.Matches(ph::KeyAction::Upgrade2, event.key.keysym.scancode)) return 1;
    return -1;
  }
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) return 0;
    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) return 1;
  }
  return -1;
}

}  // namespace

bool PressUpgradeButton(ph::Engine& engine, const SDL_Event& event) {
  const int index = ButtonIndex(engine, event);
  if (index < 0) return false;
  ui::UpgradePanel* panel = engine.FindComponent<ui::UpgradePanel>(true);
  if (!panel || !panel->IsInteractable()) return false;
  panel->PressButton(index);
  // The list counts from 1, so index 0 is stored as 1; without a list the press still goes
  // through.
  if (auto* presses = engine.FindSystem<UpgradeKeyPresses>()) presses->buttons.push_back(index + 1);
  return true;
}

}  // namespace app
