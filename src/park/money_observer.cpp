#include "park/money_observer.h"

#include <algorithm>
#include <limits>

#include "framework/data/prefs_backend.h"

namespace park {

int32_t MoneyObserver::Money() const {
  return basalt::PrefsBackend::Get().GetInt(kMoneyKey, 0);
}

void MoneyObserver::SetMoney(int32_t value) {
  basalt::PrefsBackend::Get().SetInt(kMoneyKey, value);
}

void MoneyObserver::AddMoney(int32_t count) {
  const int64_t sum = static_cast<int64_t>(Money()) + count;
  SetMoney(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max())));
  _onMoneyAdd.Raise();
  _onMoneyCountChanged.Raise();
}

bool MoneyObserver::TryTakeMoney(int32_t count) {
  const int32_t balance = Money();
  if (balance < count) {
    _onFailedTakeMoney.Raise();
    return false;
  }
  // A negative take on a large balance would pass the top: hold it there as adding does.
  const int64_t rest = static_cast<int64_t>(balance) - count;
  SetMoney(static_cast<int32_t>(std::min<int64_t>(rest, std::numeric_limits<int32_t>::max())));
  _onMoneyTaken.Raise();
  _onMoneyCountChanged.Raise();
  return true;
}

}  // namespace park
