#pragma once
// The pause menu of the game scene and what the app does for it: Quit ends the run, Esc and a
// gamepad's Start open and close it, and 1, 2 and 3 set the game speed (unless the upgrade
// panel takes 1 and 2); the keys are the player's own (ph::KeyBindings). Settings of the app
// add their rows to the menu in AddPauseMenu (menu.AddSettingsRow).

#include <SDL2/SDL_events.h>

#include "platform/core/engine.h"

namespace ui {
class PauseMenu;
}

namespace app {

// Set by the menu's Quit; the frame loop ends the run at the end of that frame.
struct QuitRequest : ph::EngineSystem {
  explicit QuitRequest(ph::Engine&) {}
  bool requested = false;
};

ui::PauseMenu& AddPauseMenu(ph::Scene& scene);

// True when the event was one of the menu's keys and was used.
bool HandlePauseKeys(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
