#pragma once
// The pause menu's rows for the accessibility settings and the flow overlay: "UI scale" steps
// 75, 100 ... 200 % by its "-" and "+", left and right, or a click on its value (up), stopping
// at the ends,
// "High contrast" and "Flow overlay" switch on and off.
// The menu's own canvas follows the UI scale too.

namespace ph {
class Engine;
}

namespace ui {

class PauseMenu;

void AddAccessibilityRows(PauseMenu& menu, ph::Engine& engine);

}  // namespace ui
