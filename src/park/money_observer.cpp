/*
 * Keeps the wallet balance in the preference store and raises events once it has been written. The
 * balance is not cached: each operation reads it afresh and keeps the result between 0 and
 * 2147483647. Spending and collecting group their writes in one transaction, and success is
 * announced only after the commit.
 */
#include "park/money_observer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/data/prefs_backend.h"
#include "platform/core/log.h"
#include "platform/store/prefs_store.h"

namespace park {

namespace {
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

int32_t InWallet(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMax));
}
}  // namespace

int32_t MoneyObserver::Money() const {
  const int32_t stored = basalt::PrefsBackend::Get().GetInt(kMoneyKey, 0);
  if (stored >= 0) return stored;
  // Remembers the last value reported, so repeated reads of one negative balance log once.
  if (_reportedNegative != stored) {
    _reportedNegative = stored;
    ph::log::Warning("Preference \"" + std::string(kMoneyKey) + "\" holds the negative balance " +
                     std::to_string(stored) + "; the wallet counts it as 0.");
  }
  return 0;
}

void MoneyObserver::SetMoney(int32_t value) {
  basalt::PrefsBackend::Get().SetInt(kMoneyKey, value);
}

void MoneyObserver::AddMoney(int32_t count) {
  // Widened before adding: 2147483000 + 1000 stops at 2147483647 instead of overflowing.
  SetMoney(InWallet(static_cast<int64_t>(Money()) + count));
  _onMoneyAdd.Raise();
  _onMoneyCountChanged.Raise();
}

bool MoneyObserver::TryTakeMoney(int32_t count,
                                 const std::function<void(ph::IPrefsStore&)>& alsoWrite) {
  const int32_t balance = Money();
  if (balance < count) {
    _onFailedTakeMoney.Raise();
    return false;
  }
  ph::IPrefsStore& store = basalt::PrefsBackend::Get();
  ph::PrefsTransaction purchase(store);
  // A negative take on a large balance would pass the top: hold it there as adding does.
  SetMoney(InWallet(static_cast<int64_t>(balance) - count));
  // Runs before the commit, so the caller's writes go into the same transaction as the payment.
  if (alsoWrite) alsoWrite(store);
  if (!purchase.Commit()) return false;
  _onMoneyTaken.Raise();
  _onMoneyCountChanged.Raise();
  return true;
}

int32_t MoneyObserver::CollectFrom(std::string_view key) {
  ph::IPrefsStore& store = basalt::PrefsBackend::Get();
  const int32_t source = store.GetInt(key, 0);
  const int32_t balance = Money();
  // What the wallet cannot take stays where it is rather than vanish at the top.
  const int32_t moved = static_cast<int32_t>(std::min<int64_t>(source, kMax - balance));
  // A source of 500 with room for 200 moves 200 and leaves 300; an empty or negative source moves
  // nothing.
  if (moved <= 0) return 0;
  ph::PrefsTransaction move(store);
  store.SetInt(key, source - moved);
  SetMoney(balance + moved);
  if (!move.Commit()) return 0;
  _onMoneyAdd.Raise();
  _onMoneyCountChanged.Raise();
  return moved;
}

}  // namespace park
