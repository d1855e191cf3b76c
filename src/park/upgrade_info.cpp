#include "park/upgrade_info.h"

#include <limits>
#include <string>

#include "framework/data/prefs_backend.h"
#include "park/money_observer.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"

namespace park {

void UpgradeInfo::Setup(std::string prefsKey, int maxLevel, std::function<void()> onLevelChanged) {
  _prefsKey = std::move(prefsKey);
  _maxLevel = maxLevel;
  if (onLevelChanged)
    _subscriptions.push_back(_onLevelChanged.Subscribe(std::move(onLevelChanged)));
}

int UpgradeInfo::Level() const {
  if (_prefsKey.empty()) return 0;
  const int32_t stored = basalt::PrefsBackend::Get().GetInt(_prefsKey, 0);
  if (stored >= 0) return stored;
  // Only a hand-edited or imported save holds one. Below 0 the price falls under nothing, and
  // "buying" it paid the player: counted as 0, as the wallet counts a negative balance.
  if (_reportedNegative != stored) {
    _reportedNegative = stored;
    ph::log::Warning("Preference \"" + _prefsKey + "\" holds the negative level " +
                     std::to_string(stored) + "; the upgrade counts it as 0.");
  }
  return 0;
}

void UpgradeInfo::SetLevel(int level) {
  if (_prefsKey.empty()) return;
  basalt::PrefsBackend::Get().SetInt(_prefsKey, level);
  _onLevelChanged.Raise();
}

int UpgradeInfo::CurrentCost() const {
  const int64_t cost =
      static_cast<int64_t>(_baseCost) + static_cast<int64_t>(_extraCostPerLevel) * Level();
  // A level far beyond anything authored must not wrap the price to a bargain.
  return static_cast<int>(std::min<int64_t>(cost, std::numeric_limits<int32_t>::max()));
}

bool UpgradeInfo::TryBuy(MoneyObserver& wallet) {
  if (!IsSetUp() || IsMaxLevel()) return false;
  // The price leaves the wallet and the level rises in one transaction: a crash between the
  // two writes must neither lose the money nor give the level for free.
  const int next = Level() + 1;
  const std::string& key = _prefsKey;
  if (!wallet.TryTakeMoney(CurrentCost(),
                           [&key, next](ph::IPrefsStore& store) { store.SetInt(key, next); }))
    return false;
  _onLevelChanged.Raise();
  return true;
}

}  // namespace park
