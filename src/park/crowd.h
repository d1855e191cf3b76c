#pragma once
// Crowd: the visitors walking after the player, each following its own point behind him.
// Its capacity is the number of follow points; the visitor that joined last leaves first.
// A count label ("3/10") glides above the occupied part of the crowd.

#include <vector>

#include <glm/glm.hpp>

#include "park/interface_ref.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}

namespace park {

class Customer;
class ICounterView;

class Crowd : public ph::Component {
 public:
  // Fraction of the remaining way the label glides per second.
  static constexpr float kCounterGlideRate = 5.0f;

  ph::Event<>& OnCountChanged() { return _onCountChanged; }

  int Count() const { return static_cast<int>(_customers.size()); }
  int Capacity() const { return static_cast<int>(_points.size()); }
  bool IsEmpty() const { return Count() <= 0; }
  bool IsFull() const { return Count() >= Capacity(); }

  // The visitor follows the next free point. False, and nothing changes, when full.
  bool TryAddCustomer(Customer& customer);
  // The visitor that joined last, still following its point, or empty when the crowd is.
  ph::Ref<Customer> TryGetCustomer();
  // Makes the whole crowd walk when the player walks.
  void SetCustomersAnimatorMoveState(float value);

  // Where the label is heading: the centre of the box around the occupied follow points, or
  // the first point when nobody follows.
  glm::vec3 CounterGoal() const;
  const std::vector<ph::Ref<Customer>>& Customers() const { return _customers; }
  ICounterView* GetCounterView() const { return _counterView.Get(); }
  ph::Node* CounterViewPoint() const { return _counterViewPoint.Get(); }

  // Scene wiring, before the first frame.
  void SetCounterViewPoint(ph::Ref<ph::Node> point) { _counterViewPoint = point; }
  void SetPoints(std::vector<ph::Ref<ph::Node>> points) { _points = std::move(points); }
  const std::vector<ph::Ref<ph::Node>>& Points() const { return _points; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateCounterText();

  ph::Event<> _onCountChanged;
  ph::Ref<ph::Node> _counterViewPoint;
  std::vector<ph::Ref<ph::Node>> _points;
  std::vector<ph::Ref<Customer>> _customers;  // bottom: the first to join
  InterfaceRef<ICounterView> _counterView;
};

}  // namespace park
