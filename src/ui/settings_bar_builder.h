#pragma once
// The settings bar of the HUD: a gear button in the top-left corner of the safe area that
// turns a quarter and unfolds (or folds) a bar to its right holding the sound and the
// vibration toggles.

namespace ph {
class Node;
}

namespace ui {

class SettingsPanel;

SettingsPanel& BuildSettingsBar(ph::Node& safeArea);

}  // namespace ui
