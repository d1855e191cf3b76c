#include "park/inventory.h"

#include <algorithm>

#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/i_counter_view.h"
#include "park/i_shadow.h"
#include "park/i_ui_manager.h"
#include "park/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

void Inventory::Start() {
  LevelManager* hub = LevelManager::Instance();
  IUIManager* ui = hub ? hub->UI() : nullptr;
  if (ui) _counterView = InterfaceRef<ICounterView>(ui->SpawnCounterView());
  if (!_counterView) {
    ph::log::Warning("Inventory " + GetNode().Name() + " has no UI hub to make its counter view.");
    return;
  }
  _counterView->Initialize(_counterPoint, true);
  _counterView->UpdateIcon(_counterViewIcon);
  _counterView->UpdateText(0, Capacity());
}

glm::vec3 Inventory::OffsetFor(int index) const {
  return index % 2 == 0 ? _positionOffset : -_positionOffset;
}

glm::vec3 Inventory::RotationFor(int index) {
  return index % 2 == 0 ? kEvenRotation : kOddRotation;
}

bool Inventory::TryAddCustomer(Customer& customer) {
  if (IsFull()) return false;
  if (IsEmpty() && _counterView) _counterView->Show();
  _customers.emplace_back(customer);
  const int i = Count() - 1;
  // Laid stiff, not limp: a limp figure's limbs would be dragged through the hop up at tens
  // of metres a second and swing about in a tangle on the moving stack.
  customer.ChangeStateToCarried();
  if (ph::Node* point = _points[static_cast<size_t>(i)].Get())
    customer.GetNode().SetParent(point, true);
  if (CustomerMoving* moving = customer.Moving()) {
    moving->LocalJumpTo(OffsetFor(i));
    moving->LocaleRotateTo(RotationFor(i));
  }
  if (IShadow* shadow = customer.Shadow()) shadow->Hide();
  RefreshCounter();
  _onCountChanged.Raise();
  return true;
}

ph::Ref<Customer> Inventory::TryGetCustomer() {
  if (IsEmpty()) return {};
  ph::Ref<Customer> customer = _customers.back();
  _customers.pop_back();
  if (customer) {
    customer->GetNode().SetParent(nullptr, true);
    // Off the stack it is limp, as it was put on; the caller moves it on from there.
    customer->ChangeStateToActiveRagdoll();
    if (IShadow* shadow = customer->Shadow()) shadow->Show();
  }
  RefreshCounter();
  if (IsEmpty() && _counterView) _counterView->Hide();
  _onCountChanged.Raise();
  return customer;
}

void Inventory::SetPointsWithOffset(float value) {
  for (size_t i = 0; i < _points.size(); ++i)
    if (_points[i])
      _points[i]->SetLocalPosition(glm::vec3(0.0f, static_cast<float>(i) * value, 0.0f));
}

void Inventory::RefreshCounter() {
  const int top = std::max(Count() - 1, 0);
  if (_counterPoint && static_cast<size_t>(top) < _points.size() &&
      _points[static_cast<size_t>(top)])
    _counterPoint->SetPosition(_points[static_cast<size_t>(top)]->Position());
  if (_counterView) _counterView->UpdateText(Count(), Capacity());
}

}  // namespace park
