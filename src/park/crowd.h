#pragma once
// Crowd: the visitors walking after the player, each following its own point behind him.
// Its capacity is the number of follow points; the visitor that joined last leaves first.
// A count label ("3/10") glides above the occupied part of the crowd.

#include <glm/glm.hpp>

#include "park/customer_group.h"

namespace park {

class Crowd : public CustomerGroup {
 public:
  // Fraction of the remaining way the label glides per second.
  static constexpr float kCounterGlideRate = 5.0f;

  // Makes the whole crowd walk when the player walks.
  void SetCustomersAnimatorMoveState(float value);

  // Where the label is heading: the centre of the box around the occupied follow points, or
  // the first point when nobody follows.
  glm::vec3 CounterGoal() const;
  ph::Node* CounterViewPoint() const { return _counterViewPoint.Get(); }

  // Scene wiring, before the first frame.
  void SetCounterViewPoint(ph::Ref<ph::Node> point) { _counterViewPoint = point; }

 protected:
  void Start() override;
  void Update() override;
  // The visitor follows its point; it is left following it when taken.
  void Join(Customer& customer, int index) override;

 private:
  ph::Ref<ph::Node> _counterViewPoint;
};

}  // namespace park
