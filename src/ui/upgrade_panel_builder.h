#pragma once
// The upgrade panel as the HUD builds it: a strip at the bottom of the safe area with two
// buttons side by side (icon, title, description, cost beside a banknote, and the key that
// presses it on a desktop: 1 and 2, or the gamepad's A and B).

namespace ph {
class Node;
}

namespace ui {

class UpgradePanel;

UpgradePanel& BuildUpgradePanel(ph::Node& safeArea);

}  // namespace ui
