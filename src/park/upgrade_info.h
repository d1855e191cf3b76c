#pragma once
// UpgradeInfo: one upgrade of a building (a bigger queue, more windows, more buses). It is a
// stored level, read from the preference store on every use, with a cost that grows with the
// level and a highest level. The building embeds it, sets it up once when it is created and
// reacts to OnLevelChanged; the upgrade station and the panel's buttons refer to it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/sprite.h"

namespace park {

class MoneyObserver;

class UpgradeInfo {
 public:
  static constexpr int32_t kDefaultBaseCost = 100;
  static constexpr int32_t kDefaultExtraCostPerLevel = 250;

  UpgradeInfo() = default;
  UpgradeInfo(const UpgradeInfo&) = delete;
  UpgradeInfo& operator=(const UpgradeInfo&) = delete;

  // Stores the key and the highest level, and adds `onLevelChanged` (may be empty) to
  // OnLevelChanged. The building calls it once, when it is created.
  void Setup(std::string prefsKey, int maxLevel, std::function<void()> onLevelChanged);
  bool IsSetUp() const { return !_prefsKey.empty(); }

  // The stored level (0 when absent or negative). Setting it stores at once, then raises
  // OnLevelChanged.
  int Level() const;
  void SetLevel(int level);
  int CurrentCost() const;
  bool IsMaxLevel() const { return Level() >= _maxLevel; }

  // Pays CurrentCost from the wallet and raises the level by one. Refused (false, nothing
  // changes; the wallet raises its refusal) at the top level or when the money is short.
  bool TryBuy(MoneyObserver& wallet);

  ph::Event<>& OnLevelChanged() { return _onLevelChanged; }

  // Authored with the building.
  std::string Name;
  std::string Description;
  ph::ui::SpritePtr Icon;
  int32_t _baseCost = kDefaultBaseCost;
  int32_t _extraCostPerLevel = kDefaultExtraCostPerLevel;

  int MaxLevel() const { return _maxLevel; }
  const std::string& PrefsKey() const { return _prefsKey; }

 private:
  ph::Event<> _onLevelChanged;
  std::vector<ph::Subscription> _subscriptions;
  int32_t _maxLevel = 0;
  std::string _prefsKey;
  mutable int32_t _reportedNegative = 0;
};

}  // namespace park
