#pragma once
// UpgradeLabel: the label above an upgrade station, as the park's stations know it.

#include "park/i_upgrade_ui.h"
#include "ui/above_target_display.h"

namespace ui {

class UpgradeLabel : public AboveTargetDisplay, public park::IStationLabel {
 public:
  void Show() override { AboveTargetDisplay::Show(); }
  void Hide() override { AboveTargetDisplay::Hide(); }
  bool IsShown() const override { return AboveTargetDisplay::IsShown(); }
  void SetVisible(bool visible) override { GetNode().SetActive(visible); }
};

}  // namespace ui
