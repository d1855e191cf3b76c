#include "park/inventory.h"

#include <algorithm>

#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/i_counter_view.h"
#include "park/i_shadow.h"
#include "platform/core/node.h"

namespace park {

void Inventory::Start() {
  if (!SpawnCounterView("Inventory")) return;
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

void Inventory::Join(Customer& customer, int index) {
  // Laid stiff, not limp: a limp figure's limbs would be dragged through the hop up at tens
  // of metres a second and swing about in a tangle on the moving stack.
  customer.ChangeStateToCarried();
  if (ph::Node* point = _points[static_cast<size_t>(index)].Get())
    customer.GetNode().SetParent(point, true);
  if (CustomerMoving* moving = customer.Moving()) {
    moving->LocalJumpTo(OffsetFor(index));
    moving->LocaleRotateTo(RotationFor(index));
  }
  if (IShadow* shadow = customer.Shadow()) shadow->Hide();
}

void Inventory::Leave(const ph::Ref<Customer>& customer) {
  if (!customer) return;
  customer->GetNode().SetParent(nullptr, true);
  // Off the stack it is limp, as it was put on; the caller moves it on from there.
  customer->ChangeStateToActiveRagdoll();
  if (IShadow* shadow = customer->Shadow()) shadow->Show();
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
  CustomerGroup::RefreshCounter();
}

}  // namespace park
