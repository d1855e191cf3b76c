/*
 * Keeps a group's visitors as a stack, adding and taking at the back, with the count label and the
 * change event kept in step. The derived group places or releases the visitor through Join and
 * Leave, in between the change to the list and the refresh of the label.
 */
#include "park/customer_group.h"

#include <string>

#include "park/customer.h"
#include "park/i_counter_view.h"
#include "park/i_ui_manager.h"
#include "park/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

bool CustomerGroup::TryAddCustomer(Customer& customer) {
  // A group without points has capacity 0 and refuses everyone.
  if (IsFull()) return false;
  if (IsEmpty() && _counterView) _counterView->Show();
  _customers.emplace_back(customer);
  // The visitor is already in the list, so Count() - 1 is its own index.
  Join(customer, Count() - 1);
  RefreshCounter();
  _onCountChanged.Raise();
  return true;
}

ph::Ref<Customer> CustomerGroup::TryGetCustomer() {
  if (IsEmpty()) return {};
  ph::Ref<Customer> customer = _customers.back();
  _customers.pop_back();
  Leave(customer);
  RefreshCounter();
  if (IsEmpty() && _counterView) _counterView->Hide();
  // Raised last, so listeners see the new count and label.
  _onCountChanged.Raise();
  return customer;
}

void CustomerGroup::RefreshCounter() {
  if (_counterView) _counterView->UpdateText(Count(), Capacity());
}

bool CustomerGroup::SpawnCounterView(std::string_view kind) {
  LevelManager* hub = LevelManager::Instance();
  IUIManager* ui = hub ? hub->UI() : nullptr;
  if (ui) _counterView = InterfaceRef<ICounterView>(ui->SpawnCounterView());
  if (_counterView) return true;
  ph::log::Warning(std::string(kind) + " " + GetNode().Name() +
                   " has no UI hub to make its counter view.");
  return false;
}

}  // namespace park
