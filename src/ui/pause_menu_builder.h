#pragma once
// The pause menu as the game scene builds it: a canvas of its own over the HUD, with the game
// speed shown in its top-right corner at all times, and, while the menu is open, a dimmed
// screen that takes every press and a panel in its middle. The settings page starts with
// the sound and vibration switches and the game speed; other settings add their rows.

namespace ph {
class Engine;
}

namespace ui {

class PauseMenu;

PauseMenu& BuildPauseMenu(ph::Engine& engine);

// "x1", "x2", "x4": the speed as the HUD and the menu show it.
const char* GameSpeedLabel(int speed);

}  // namespace ui
