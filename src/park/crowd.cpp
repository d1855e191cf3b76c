#include "park/crowd.h"

#include <algorithm>

#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/i_counter_view.h"
#include "park/i_ui_manager.h"
#include "park/level_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

void Crowd::Start() {
  LevelManager* hub = LevelManager::Instance();
  IUIManager* ui = hub ? hub->UI() : nullptr;
  if (ui) _counterView = InterfaceRef<ICounterView>(ui->SpawnCounterView());
  if (_counterView) {
    _counterView->Initialize(_counterViewPoint, true);
  } else {
    ph::log::Warning("Crowd " + GetNode().Name() + " has no UI hub to make its counter view.");
  }
  // The label glides after the crowd instead of being carried rigidly by the player.
  if (_counterViewPoint) _counterViewPoint->SetParent(nullptr, true);
}

bool Crowd::TryAddCustomer(Customer& customer) {
  if (IsFull()) return false;
  if (IsEmpty() && _counterView) _counterView->Show();
  _customers.emplace_back(customer);
  const int n = Count();
  if (CustomerMoving* moving = customer.Moving()) moving->FollowTarget(_points[n - 1]);
  UpdateCounterText();
  _onCountChanged.Raise();
  return true;
}

ph::Ref<Customer> Crowd::TryGetCustomer() {
  if (IsEmpty()) return {};
  ph::Ref<Customer> customer = _customers.back();
  _customers.pop_back();
  UpdateCounterText();
  if (IsEmpty() && _counterView) _counterView->Hide();
  _onCountChanged.Raise();
  return customer;
}

void Crowd::SetCustomersAnimatorMoveState(float value) {
  for (const auto& customer : _customers)
    if (customer && customer->Moving()) customer->Moving()->SetAnimatorMoveState(value);
}

glm::vec3 Crowd::CounterGoal() const {
  if (_points.empty() || !_points[0])
    return _counterViewPoint ? _counterViewPoint->Position() : glm::vec3(0.0f);
  glm::vec3 lo = _points[0]->Position();
  glm::vec3 hi = lo;
  const int n = std::min(Count(), Capacity());
  for (int i = 0; i < n; ++i) {
    if (!_points[static_cast<size_t>(i)]) continue;
    const glm::vec3 p = _points[static_cast<size_t>(i)]->Position();
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return (lo + hi) * 0.5f;
}

void Crowd::Update() {
  if (!_counterViewPoint) return;
  const glm::vec3 goal = CounterGoal();
  const float t = std::min(1.0f, std::max(0.0f, kCounterGlideRate * ph::Time::DeltaTime()));
  const glm::vec3 from = _counterViewPoint->Position();
  _counterViewPoint->SetPosition(from + (goal - from) * t);
}

void Crowd::UpdateCounterText() {
  if (_counterView) _counterView->UpdateText(Count(), Capacity());
}

}  // namespace park
