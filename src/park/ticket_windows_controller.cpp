/*
 * Matches waiting visitors with free windows, as long as the giving queue can hold them
 * afterwards. Dispatch does the matching and runs when a visitor joins the taking queue, when the
 * giving queue's count changes and when the set of open windows is rebuilt. Awake prepares the
 * upgrades and subscriptions, then Start applies the current levels. Nothing is polled here: a
 * window that finishes brings on the next dispatch through the giving queue's event.
 */
#include "park/ticket_windows_controller.h"

#include <algorithm>
#include <string>

#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/ticket_window.h"
#include "park/upgrade_man.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace park {

void TicketWindowsController::Awake() {
  const std::string& name = GetNode().Name();
  const int takingLevels = _takingQueue ? static_cast<int>(_takingQueue->Levels().size()) : 1;
  const int givingLevels = _givingQueue ? static_cast<int>(_givingQueue->Levels().size()) : 1;
  // Levels count from 0, so a queue with 3 levels allows level 2 at most. The queue with more
  // levels sets the limit, and a missing queue counts as having one.
  _queueUpgrade.Setup(name + kQueueLevelSuffix, std::max(takingLevels - 1, givingLevels - 1),
                      [this] { OnQueueUpgrade(); });
  _ticketWindowsUpgrade.Setup(name + kTicketWindowsLevelSuffix,
                              static_cast<int>(_ticketWindows.size()) - 1,
                              [this] { RefreshAvailableWindows(); });
  if (_upgradeMan) _upgradeMan->Setup(_queueUpgrade, _ticketWindowsUpgrade);
  if (_takingQueue) _onAdd = _takingQueue->OnAddCustomer().Subscribe([this] { Dispatch(); });
  if (_givingQueue)
    _onGivingCount = _givingQueue->OnCustomersCountChanged().Subscribe([this] { Dispatch(); });
}

void TicketWindowsController::Start() {
  if (_takingQueue) _takingQueue->SetLvl(_queueUpgrade.Level());
  if (_givingQueue) _givingQueue->SetLvl(_queueUpgrade.Level());
  RefreshAvailableWindows();
}

void TicketWindowsController::RefreshAvailableWindows() {
  // Disable changes only the look, so a window in the middle of a service keeps its visitor.
  for (auto& window : _ticketWindows)
    if (window) window->Disable();
  _availableTicketWindows.clear();
  // Level 1 opens windows 0 and 1. A null entry is skipped but still uses up its index.
  for (size_t i = 0;
       i < _ticketWindows.size() && static_cast<int>(i) <= _ticketWindowsUpgrade.Level(); ++i) {
    if (!_ticketWindows[i]) continue;
    _availableTicketWindows.push_back(_ticketWindows[i]);
    _ticketWindows[i]->Enable();
  }
  // A window just opened may serve whoever is waiting.
  Dispatch();
}

void TicketWindowsController::OnQueueUpgrade() {
  const int level = _queueUpgrade.Level();
  if (_takingQueue) _takingQueue->SetLvl(level);
  if (_givingQueue) _givingQueue->SetLvl(level);
  if (_takingQueue && _givingQueue) {
    UpgradeMan::ShowQueueUpgrade(
        (_takingQueue->GetNode().Position() + _givingQueue->GetNode().Position()) * 0.5f,
        _upgradeMan.Get());
  } else if (_upgradeMan) {
    _upgradeMan->ClosePanel();
  }
}

void TicketWindowsController::Dispatch() {
  if (!_takingQueue || !_givingQueue) return;
  for (const auto& window : _availableTicketWindows) {
    if (!window || window->IsActive()) continue;
    if (_takingQueue->IsEmpty()) return;
    // Counted again for each window, since the previous pass may have made one busy. With 4 slots,
    // 2 visitors in the giving queue and 1 in service, 3 < 4 lets one more start; with 2 in
    // service the loop stops before anyone leaves the line.
    const auto busy =
        std::count_if(_availableTicketWindows.begin(), _availableTicketWindows.end(),
                      [](const ph::Ref<TicketWindow>& w) { return w && w->IsActive(); });
    // Everyone in service must find a slot in the giving queue.
    if (static_cast<int>(busy) + _givingQueue->CustomersCount() >= _givingQueue->MaxPointsCount())
      return;
    ph::Ref<Customer> customer = _takingQueue->TryGetCustomer();
    if (Customer* c = customer.Get()) window->AddCustomer(*c, *_givingQueue, _interactDuration);
  }
}

}  // namespace park
