#pragma once
// A level's price for an upgrade, set on the building's upgrade when the scene is built.

#include "app/level.h"
#include "park/upgrade_info.h"

namespace app {

inline void SetCost(park::UpgradeInfo& upgrade, const UpgradeCost& cost) {
  upgrade._baseCost = cost.baseCost;
  upgrade._extraCostPerLevel = cost.extraCostPerLevel;
}

}  // namespace app
