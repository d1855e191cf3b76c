#pragma once
// The pause menu's rows for the accessibility settings and the flow overlay: "UI scale" steps
// 75, 100 ... 200 % and round again (its "-" and "+", or left and right, stop at the ends),
// "High contrast" and "Flow overlay" switch on and off.
// The menu's own canvas follows the UI scale too.

namespace ph {
class Engine;
}

namespace ui {

class PauseMenu;

void AddAccessibilityRows(PauseMenu& menu, ph::Engine& engine);

}  // namespace ui
