#pragma once
// MoneyObserver: the wallet. The balance lives only in the preference store under "Money", so
// every read sees what a restart would see; this is the one place money enters or leaves.

#include <cstdint>
#include <string_view>

#include "platform/core/event.h"

namespace park {

class MoneyObserver {
 public:
  static constexpr std::string_view kMoneyKey = "Money";

  MoneyObserver() = default;
  MoneyObserver(const MoneyObserver&) = delete;
  MoneyObserver& operator=(const MoneyObserver&) = delete;

  // Reads the store each time (0 when the key is absent).
  int32_t Money() const;

  // No sign check. A sum past the largest 32-bit value stays at that value instead of
  // wrapping to a negative balance.
  void AddMoney(int32_t count);
  // Refused (false, OnFailedTakeMoney, balance unchanged) when the balance is below `count`.
  bool TryTakeMoney(int32_t count);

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
};

}  // namespace park
