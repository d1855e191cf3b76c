#pragma once
// TicketWindowsController: the ticket building. The player brings visitors into its taking
// queue; each open, free window calls one, serves it and sends it, wearing its ticket
// clothes, into the giving queue, from which the player takes it on. Its two upgrades are the
// size of both queues and the number of open windows (level n opens windows 0 to n).

#include <vector>

#include "park/upgrade_info.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace park {

class CustomerQueue;
class TicketWindow;
class UpgradeMan;

class TicketWindowsController : public ph::Component {
 public:
  static constexpr const char* kQueueLevelSuffix = "_queue_level";
  static constexpr const char* kTicketWindowsLevelSuffix = "_ticket_windows_level";
  static constexpr float kDefaultInteractDuration = 2.0f;

  UpgradeInfo& QueueUpgrade() { return _queueUpgrade; }
  UpgradeInfo& TicketWindowsUpgrade() { return _ticketWindowsUpgrade; }
  const std::vector<ph::Ref<TicketWindow>>& AvailableTicketWindows() const {
    return _availableTicketWindows;
  }

  // Authored values, set before the building is created.
  std::vector<ph::Ref<TicketWindow>> _ticketWindows;
  float _interactDuration = kDefaultInteractDuration;
  ph::Ref<CustomerQueue> _takingQueue;
  ph::Ref<CustomerQueue> _givingQueue;
  ph::Ref<UpgradeMan> _upgradeMan;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void RefreshAvailableWindows();
  void OnQueueUpgrade();
  void Dispatch();

  UpgradeInfo _queueUpgrade;
  UpgradeInfo _ticketWindowsUpgrade;
  std::vector<ph::Ref<TicketWindow>> _availableTicketWindows;
  ph::Subscription _onAdd;
  ph::Subscription _onGivingCount;
};

}  // namespace park
