/*
 * Sends each joining visitor after its own follow point and keeps the count label over the
 * occupied ones. Joining hands the point to the visitor's mover, which does the walking from then
 * on. Each frame Update works out the label's goal afresh and moves it part of the way there.
 */
#include "park/crowd.h"

#include <algorithm>

#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/i_counter_view.h"
#include "platform/core/clock.h"
#include "platform/core/node.h"

namespace park {

void Crowd::Start() {
  if (SpawnCounterView("Crowd")) _counterView->Initialize(_counterViewPoint, true);
  // The label glides after the crowd instead of being carried rigidly by the player.
  if (_counterViewPoint) _counterViewPoint->SetParent(nullptr, true);
}

void Crowd::Join(Customer& customer, int index) {
  if (CustomerMoving* moving = customer.Moving())
    moving->FollowTarget(_points[static_cast<size_t>(index)]);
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
  // Visitors leave last in, first out, so the occupied points are the first n. Two at x = -0.45
  // and 0.45 put the centre at x = 0.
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
  // A 0.1 s frame covers half the remaining way; from 0.2 s on t stays 1, so a slow frame cannot
  // overshoot.
  const float t = std::min(1.0f, std::max(0.0f, kCounterGlideRate * ph::Time::DeltaTime()));
  const glm::vec3 from = _counterViewPoint->Position();
  _counterViewPoint->SetPosition(from + (goal - from) * t);
}

}  // namespace park
