#pragma once
// Tutorial: the scripted first play. It walks the player once through the loop of the game:
// take the money of the tutorial pile, buy the bus stop, the ticket windows and the first ride,
// lead visitors from the bus stop to the ticket windows, carry the ticket holders to the ride,
// take the ride's money. Each step names its goal with the world pointer and the arrow at the
// edge of the screen, and waits for a condition of the park, never a timer or a tap.
//
// Where it stands is not stored: a restart begins again with the money step, and each step
// whose goal already holds (money in the wallet, zones bought) ends at once; the interaction
// step always runs from its first row. Completion is stored (TutorialComplete) before
// OnComplete is raised, and once stored the tutorial never runs again.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "park/i_tutorial.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
}

namespace park {

class Attraction;
class BusSpawner;
class BuyingZone;
class CustomerQueue;
class IArrowIndicator;
class MoneyKeeper;
class UpgradeMan;
class WorldPointer;

class Tutorial : public ITutorial {
 public:
  static constexpr int32_t kDefaultTutorialMoney = 1000;

  ph::Event<>& OnComplete() override { return _onComplete; }
  bool IsRunning() const { return _cycle.IsRunning(); }

  // Scene wiring, before the first frame.
  int32_t _tutorialMoney = kDefaultTutorialMoney;
  ph::Ref<WorldPointer> _worldPointer;
  ph::Ref<MoneyKeeper> _moneyKeeper;
  ph::Ref<ph::Node> _borders;
  ph::Ref<BusSpawner> _busSpawner;
  ph::Ref<BuyingZone> _busStopBuyingZone;
  ph::Ref<BuyingZone> _ticketWindowsControllerBuyingZone;
  ph::Ref<BuyingZone> _firstAttractionBuyingZone;
  ph::Ref<BuyingZone> _secondAttractionBuyingZone;
  std::vector<ph::Ref<UpgradeMan>> _upgradeMans;
  ph::Ref<CustomerQueue> _busStopCustomerQueue;
  ph::Ref<CustomerQueue> _ticketWindowTakingQueue;
  ph::Ref<CustomerQueue> _ticketWindowsGivingQueue;
  ph::Ref<CustomerQueue> _attractionQueue;
  ph::Ref<Attraction> _firstAttraction;
  ph::Ref<MoneyKeeper> _firstAttractionMoneyKeeper;
  glm::vec3 _offset{0, 2, 0};

 protected:
  void Start() override;

 private:
  ph::Routine TutorialCycle();
  ph::Routine MoneyStep();
  ph::Routine BuildingStep();
  ph::Routine InteractionStep();
  ph::Routine ClosingStep();
  void Complete();

  // The pointer above `goal` (plus `shift`), the edge arrow towards it.
  void PointAt(ph::Node* goal, const glm::vec3& shift = glm::vec3(0.0f));
  void SetText(const char* text);
  void SetPointerActive(bool on);
  IArrowIndicator* ArrowIndicator() const;

  ph::Event<> _onComplete;
  ph::RoutineHandle _cycle;
};

}  // namespace park
