#pragma once
// The HUD as the game scene builds it: a full-screen canvas with the world labels' container,
// the money counter at the top inside the safe area, the settings bar in its top-left corner, the
// upgrade panel at the bottom, and the UI hub with the templates of the counter views and the
// upgrade labels. The app's level builder calls BuildHud once and hands the UIManager to the
// LevelManager.

#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

namespace ph {
class Node;
}
namespace ph::ui {
class Canvas;
}

namespace ui {

class UIManager;
class MoneyCountView;
class ArrowIndicator;
class SettingsPanel;

// The tutorial's edge arrow under the world views container, switched off.
ArrowIndicator& BuildArrowIndicator(ph::Node& views);

// Icon and count side by side, floating 2 units above its target.
ph::Template CounterViewTemplate(std::string_view name = "CounterView");
// A text label that keeps to the screen, for upgrade stations.
ph::Template UpgradeTextTemplate(std::string_view name = "UpgradeText");

struct Hud {
  ph::ui::Canvas* canvas = nullptr;
  UIManager* ui = nullptr;
  MoneyCountView* moneyCount = nullptr;
  SettingsPanel* settings = nullptr;
};
Hud BuildHud(ph::Engine& engine);

}  // namespace ui
