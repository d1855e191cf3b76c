#pragma once
// UIManager: the UI hub of the game scene (LevelManager::Instance()->UI(), which the park knows
// as park::IUIManager). It makes the world labels that crowds, stacks, queues and upgrade
// stations ask for, under one full-screen container so that viewport anchors land on the
// matching screen point.

#include "park/i_ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "ui/counter_view.h"
#include "ui/upgrade_panel.h"

namespace ui {

class AboveTargetDisplay;
class ArrowIndicator;

class UIManager : public park::IUIManager {
 public:
  // A new counter view under the views container, switched off; the caller initialises it
  // (with its target, destroyed with it) and shows it. Null, logged, when unwired.
  CounterView* SpawnCounterView() override;
  // A new upgrade-station label, made and handed over the same way.
  AboveTargetDisplay* SpawnUpgradeText();
  // An upgrade label initialised on `target` (destroyed with it), for the park's stations.
  park::IStationLabel* SpawnStationLabel(ph::Node& target) override;
  park::IUpgradePanel* GetUpgradePanel() const override { return _upgradePanel.Get(); }
  park::IArrowIndicator* GetArrowIndicator() const override;

  ui::UpgradePanel* UpgradePanel() const { return _upgradePanel.Get(); }
  ui::ArrowIndicator* ArrowIndicator() const { return _arrowIndicator.Get(); }

  // Scene wiring.
  void SetUpgradePanel(ph::Ref<ui::UpgradePanel> panel) { _upgradePanel = panel; }
  void SetArrowIndicator(ph::Ref<ui::ArrowIndicator> arrow) { _arrowIndicator = arrow; }
  void SetCounterViewTemplate(ph::Template t) { _counterViewTemplate = std::move(t); }
  void SetUpgradeTextTemplate(ph::Template t) { _upgradeTextTemplate = std::move(t); }
  void SetViewsContainer(ph::Ref<ph::Node> container) { _viewsContainer = container; }
  ph::Node* ViewsContainer() const { return _viewsContainer.Get(); }

 private:
  template <class T>
  T* Spawn(const ph::Template& t, const char* what);

  ph::Ref<ui::UpgradePanel> _upgradePanel;
  ph::Ref<ui::ArrowIndicator> _arrowIndicator;
  ph::Template _counterViewTemplate;
  ph::Template _upgradeTextTemplate;
  ph::Ref<ph::Node> _viewsContainer;
};

}  // namespace ui
