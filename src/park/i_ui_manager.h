#pragma once
// IUIManager: what the park asks of the scene's UI hub (ui::UIManager implements it,
// LevelManager::Instance()->UI() hands it out): world labels on request, the upgrade panel.

#include "platform/core/component.h"

namespace park {

class IArrowIndicator;
class ICounterView;
class IStationLabel;
class IUpgradePanel;

class IUIManager : public ph::Component {
 public:
  // A new counter label, switched off; the caller initialises it and shows it. Null, logged,
  // when the hub is not wired.
  virtual ICounterView* SpawnCounterView() = 0;
  // A new upgrade-station label that follows `target` and goes with it, switched off; null,
  // logged, when the hub is not wired.
  virtual IStationLabel* SpawnStationLabel(ph::Node& target) = 0;
  // The scene's upgrade panel, or null.
  virtual IUpgradePanel* GetUpgradePanel() const = 0;
  // The tutorial's edge-of-screen arrow, or null when the scene has none.
  virtual IArrowIndicator* GetArrowIndicator() const { return nullptr; }
};

}  // namespace park
