#include "park/ticket_window.h"

#include <memory>

#include <glm/glm.hpp>

#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/customer_queue.h"
#include "platform/core/node.h"

namespace park {

namespace {
void SetAll(const std::vector<ph::Ref<ph::Node>>& nodes, bool active) {
  for (const auto& n : nodes)
    if (n) n->SetActive(active);
}
}  // namespace

void TicketWindow::Enable() {
  SetAll(_whenDisabledObj, false);
  SetAll(_whenEnabledObj, true);
}

void TicketWindow::Disable() {
  SetAll(_whenDisabledObj, true);
  SetAll(_whenEnabledObj, false);
}

void TicketWindow::AddCustomer(Customer& customer, CustomerQueue& givingQueue,
                               float interactDuration) {
  StartRoutine(ServeRoutine(ph::Ref<Customer>(customer), ph::Ref<CustomerQueue>(givingQueue),
                            interactDuration));
}

ph::Routine TicketWindow::ServeRoutine(ph::Ref<Customer> customer,
                                       ph::Ref<CustomerQueue> givingQueue, float interactDuration) {
  _isActive = true;
  std::vector<glm::vec3> path;
  for (const auto& point : _entryPoints)
    if (point) path.push_back(point->Position());
  const glm::vec3 facing = (!_entryPoints.empty() && _entryPoints.back())
                               ? _entryPoints.back()->EulerAngles()
                               : customer->GetNode().EulerAngles();
  // Shared with the walk's completion, which may outlive this routine.
  auto arrived = std::make_shared<bool>(false);
  ph::Ref<CustomerMoving> mover(customer->Moving());
  auto onArrival = [arrived, mover, facing] {
    *arrived = true;
    if (mover) mover->RotateTo(facing);
  };
  ph::Tween walk = mover ? mover->GoTo(path) : ph::Tween();
  if (walk.IsActive())
    walk.AppendOnComplete(onArrival);
  else
    onArrival();

  // A visitor gone on the way (destroyed) ends the service.
  co_await ph::WaitUntil([arrived, customer] { return *arrived || !customer; });
  if (!customer) {
    _isActive = false;
    co_return;
  }
  co_await ph::WaitSeconds(interactDuration);
  if (customer) customer->EnableClothers();
  co_await ph::WaitUntil([givingQueue] { return !givingQueue || !givingQueue->IsFull(); });
  // Free before the queue raises its count event, so the dispatch can hand this window its
  // next visitor at once.
  _isActive = false;
  if (customer && givingQueue) givingQueue->TryAddCustomer(*customer, true);
}

}  // namespace park
