#pragma once
// The player's own controls in a running game: the key bindings read from controls.json in
// the data folder and written back whenever they change, the menu's page to change them, and
// SDL's game controller database extended by gamecontrollerdb.txt in the data folder.

#include <filesystem>

#include <SDL2/SDL_events.h>

#include "platform/core/engine.h"

namespace ui {
class PauseMenu;
}

namespace app {

inline constexpr const char* kControllerDbFileName = "gamecontrollerdb.txt";

// Reads the bindings and writes them back on every change from now on.
void SetUpControls(ph::Engine& engine, const std::filesystem::path& dataDir);

// A "Controls" row on the settings page opens the controls page: one row per action (a click
// waits for the key to bind) and one that puts every key back to its default.
void AddControlsRows(ui::PauseMenu& menu, ph::Engine& engine);

// While a binding waits for its key, a key press is that key and nothing else (true).
bool HandleKeyCapture(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
