#pragma once
// TicketWindow: one window of the ticket building. It serves one visitor at a time: the
// visitor walks the entry path to the service spot, waits out the service, comes away in its
// clothes (its ticket) and walks into the giving queue, as soon as that has room.

#include <vector>

#include "park/building_base.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
}

namespace park {

class Customer;
class CustomerQueue;

class TicketWindow : public BuildingBase {
 public:
  // Open: the closed look hidden, then the open look shown. Disable does the reverse.
  void Enable();
  void Disable();
  // Starts serving `customer`; the window is busy from now until the hand-over.
  void AddCustomer(Customer& customer, CustomerQueue& givingQueue, float interactDuration);

  // True while the window serves a visitor.
  bool IsActive() const { return _isActive; }
  const std::vector<ph::Ref<ph::Node>>& EntryPoints() const { return _entryPoints; }

  // Authored: the path from the taking queue to the window (at least one node; the last is
  // the service spot and its rotation the visitor's facing there), and the two looks.
  std::vector<ph::Ref<ph::Node>> _entryPoints;
  std::vector<ph::Ref<ph::Node>> _whenEnabledObj;
  std::vector<ph::Ref<ph::Node>> _whenDisabledObj;

 private:
  ph::Routine ServeRoutine(ph::Ref<Customer> customer, ph::Ref<CustomerQueue> givingQueue,
                           float interactDuration);

  bool _isActive = false;
};

}  // namespace park
