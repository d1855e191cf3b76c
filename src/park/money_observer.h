#pragma once
// MoneyObserver: the wallet, the one place money enters or leaves. The balance lives in the
// preference store under "Money" (the store keeps it in memory and writes every change at
// once), so it is what a restart would see.
//
// Every move of value between the wallet and another stored amount is one store transaction,
// so a crash or a kill keeps both sides or neither, never money twice or none:
//   - a pile into the wallet: CollectFrom(pileKey);
//   - the wallet into something bought (a zone's remaining price, an upgrade level):
//     TryTakeMoney(price, [&](ph::IPrefsStore& store) { store.SetInt(levelKey, level + 1); });
// Write the bought side only inside that callback, through the store it is given.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/event.h"

namespace ph {
class IPrefsStore;
}

namespace park {

class MoneyObserver {
 public:
  static constexpr std::string_view kMoneyKey = "Money";

  MoneyObserver() = default;
  MoneyObserver(const MoneyObserver&) = delete;
  MoneyObserver& operator=(const MoneyObserver&) = delete;

  // The balance (0 when absent). A negative stored balance (edited by hand) counts as 0, with
  // one warning; the save's backup of this start still holds it.
  int32_t Money() const;

  // No sign check on `count`; the balance stays within 0 and the largest 32-bit value instead
  // of wrapping.
  void AddMoney(int32_t count);
  // Refused (false, OnFailedTakeMoney, balance unchanged) when the balance is below `count`.
  // `alsoWrite`, when given, makes the other side of the purchase in the same transaction;
  // if that transaction cannot be committed nothing changes and the result is false.
  bool TryTakeMoney(int32_t count,
                    const std::function<void(ph::IPrefsStore&)>& alsoWrite = nullptr);
  // Moves the integer stored under `key` (a money pile) into the wallet, in one transaction:
  // as much as the wallet can take below the largest 32-bit value; the rest stays under
  // `key`. The amount moved (0 for nothing: an empty or negative source, a full wallet, a
  // failed commit); OnMoneyAdd and OnMoneyCountChanged when it is more than 0.
  int32_t CollectFrom(std::string_view key);

  ph::Event<>& OnMoneyCountChanged() { return _onMoneyCountChanged; }
  ph::Event<>& OnMoneyAdd() { return _onMoneyAdd; }
  ph::Event<>& OnMoneyTaken() { return _onMoneyTaken; }
  ph::Event<>& OnFailedTakeMoney() { return _onFailedTakeMoney; }

 private:
  void SetMoney(int32_t value);

  ph::Event<> _onMoneyCountChanged;
  ph::Event<> _onMoneyAdd;
  ph::Event<> _onMoneyTaken;
  ph::Event<> _onFailedTakeMoney;
  mutable int32_t _reportedNegative = 0;  // the negative balance last warned about
};

}  // namespace park
