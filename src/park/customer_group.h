#pragma once
// CustomerGroup: what the crowd and the carried stack have in common. Visitors join on a fixed
// set of points, whose number is the capacity, and leave last in, first out; the group's count
// label shows while anyone is in it, and OnCountChanged follows every add and take. How a
// visitor takes its point and leaves it, and where the label stands, is each group's own.

#include <string_view>
#include <vector>

#include "park/i_counter_view.h"
#include "park/interface_ref.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace park {

class Customer;

class CustomerGroup : public ph::Component {
 public:
  ph::Event<>& OnCountChanged() { return _onCountChanged; }

  int Count() const { return static_cast<int>(_customers.size()); }
  int Capacity() const { return static_cast<int>(_points.size()); }
  bool IsEmpty() const { return Count() <= 0; }
  bool IsFull() const { return Count() >= Capacity(); }

  // The visitor takes the next free point. False, and nothing changes, when full.
  bool TryAddCustomer(Customer& customer);
  // The visitor that joined last, or empty when the group is.
  ph::Ref<Customer> TryGetCustomer();

  const std::vector<ph::Ref<Customer>>& Customers() const { return _customers; }
  ICounterView* GetCounterView() const { return _counterView.Get(); }

  // Scene wiring, before the first frame.
  void SetPoints(std::vector<ph::Ref<ph::Node>> points) { _points = std::move(points); }
  const std::vector<ph::Ref<ph::Node>>& Points() const { return _points; }

 protected:
  // The visitor has just been pushed as number `index` (0-based): it goes to _points[index].
  virtual void Join(Customer& customer, int index) = 0;
  // The visitor has just been popped (it may be gone already).
  virtual void Leave(const ph::Ref<Customer>&) {}
  // After every change: the label's count text.
  virtual void RefreshCounter();
  // Asks the UI hub for the label; false, with a warning naming the group as `kind`, when
  // there is no hub to make one.
  bool SpawnCounterView(std::string_view kind);

  std::vector<ph::Ref<ph::Node>> _points;
  std::vector<ph::Ref<Customer>> _customers;  // the first to join first
  InterfaceRef<ICounterView> _counterView;

 private:
  ph::Event<> _onCountChanged;
};

}  // namespace park
