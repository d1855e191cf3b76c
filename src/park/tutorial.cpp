/*
 * Runs the first play as one coroutine that awaits its steps in order; the steps set a text, aim
 * the pointer and the arrow, and wait for the park to reach a state. The waits poll conditions
 * instead of listening for input, so a goal reached by any route moves the script on. Scene
 * references may be null, and the helpers at the top decide what a missing one means. Complete
 * runs before the closing camera tour, so quitting during the tour does not bring the tutorial
 * back.
 */
#include "park/tutorial.h"

#include "framework/data/data_manager.h"
#include "park/attraction.h"
#include "park/bus_spawner.h"
#include "park/buying_zone.h"
#include "park/crowd.h"
#include "park/customer_queue.h"
#include "park/i_arrow_indicator.h"
#include "park/i_camera_controller.h"
#include "park/i_player.h"
#include "park/i_ui_manager.h"
#include "park/inventory.h"
#include "park/level_manager.h"
#include "park/money_keeper.h"
#include "park/upgrade_man.h"
#include "park/world_pointer.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

namespace {

// A missing zone counts as bought, so an unwired purchase is skipped instead of being waited on
// for ever.
bool Bought(const ph::Ref<BuyingZone>& zone) {
  return !zone || zone->ZonePurchased();
}
// A missing pile counts as empty. That ends a wait for the pile to be emptied, but a wait for
// money to appear in it would never end, so the ride's pile has to be wired.
bool Empty(const ph::Ref<MoneyKeeper>& pile) {
  return !pile || pile->Money() <= 0;
}

ICameraController* Camera() {
  LevelManager* hub = LevelManager::Instance();
  return hub ? hub->CameraController() : nullptr;
}

IPlayer* ThePlayer() {
  LevelManager* hub = LevelManager::Instance();
  return hub ? hub->Player() : nullptr;
}

}  // namespace

void Tutorial::Start() {
  // The pile is there for the money step only, the borders while the tutorial runs.
  if (_moneyKeeper) _moneyKeeper->GetNode().SetActive(false);
  // Hidden before the completion check, so that a park with the tutorial already done also starts
  // without the pile, borders and pointer.
  if (_borders) _borders->SetActive(false);
  SetPointerActive(false);
  if (basalt::DataManager::Instance().DataContainer().TutorialComplete()) return;
  _cycle = StartRoutine(TutorialCycle());
}

IArrowIndicator* Tutorial::ArrowIndicator() const {
  LevelManager* hub = LevelManager::Instance();
  IUIManager* ui = hub ? hub->UI() : nullptr;
  return ui ? ui->GetArrowIndicator() : nullptr;
}

void Tutorial::SetPointerActive(bool on) {
  if (_worldPointer) _worldPointer->GetNode().SetActive(on);
}

void Tutorial::SetText(const char* text) {
  if (_worldPointer) _worldPointer->UpdateText(text);
  ph::log::Info(std::string("Tutorial: \"") + text + "\"");
}

// A null goal leaves the pointer and the arrow on their previous target. The shift moves only the
// pointer: with the default offset, a shift of (2, 0, 0) puts it at the goal + (2, 2, 0), while
// the arrow still aims at the node itself.
void Tutorial::PointAt(ph::Node* goal, const glm::vec3& shift) {
  if (!goal) return;
  if (_worldPointer) _worldPointer->UpdatePosition(goal->Position() + _offset + shift);
  if (IArrowIndicator* arrow = ArrowIndicator()) arrow->SetIndicatorTarget(*goal);
}

ph::Routine Tutorial::TutorialCycle() {
  if (IArrowIndicator* arrow = ArrowIndicator()) arrow->SwitchOn();
  SetPointerActive(true);
  if (_borders) _borders->SetActive(true);
  co_await MoneyStep();
  co_await BuildingStep();
  co_await InteractionStep();
  // OnComplete is raised in here while IsRunning is still true: the closing step holds the routine
  // for another 2.5 + 5.0 = 7.5 seconds.
  Complete();
  co_await ClosingStep();
  SetPointerActive(false);
}

ph::Routine Tutorial::MoneyStep() {
  LevelManager* hub = LevelManager::Instance();
  // Any money at all skips the step, and the pile then stays hidden.
  if (hub && hub->MoneyObserver().Money() > 0) co_return;
  if (!_moneyKeeper) co_return;
  _moneyKeeper->GetNode().SetActive(true);
  // A pile left uncollected by an earlier run is only topped up: adding the whole sum again
  // gave another 1000 at every start before the money was taken.
  const int32_t missing = _tutorialMoney - _moneyKeeper->Money();
  // With the default sum, a pile of 400 gets 600 more and a full one gets nothing.
  if (missing > 0) _moneyKeeper->AddMoney(missing);
  SetText("Take money");
  PointAt(&_moneyKeeper->GetNode());
  co_await ph::WaitUntil([this] { return Empty(_moneyKeeper); });
}

ph::Routine Tutorial::BuildingStep() {
  struct Purchase {
    const char* text;
    ph::Ref<BuyingZone> zone;
  };
  const Purchase purchases[] = {{"Buy bus stop", _busStopBuyingZone},
                                {"Buy ticket window", _ticketWindowsControllerBuyingZone},
                                {"Buy attraction", _firstAttractionBuyingZone}};
  for (const Purchase& p : purchases) {
    // Also guards the use of the zone below, as a null one counts as bought.
    if (Bought(p.zone)) continue;
    SetText(p.text);
    PointAt(p.zone->TriggerTransform());
    // The condition holds its own reference; a zone destroyed during the wait reads as bought and
    // lets the script go on.
    ph::Ref<BuyingZone> zone = p.zone;
    co_await ph::WaitUntil([zone] { return Bought(zone); });
  }
}

ph::Routine Tutorial::InteractionStep() {
  const auto node = [](const ph::Ref<CustomerQueue>& q) { return q ? &q->GetNode() : nullptr; };

  SetText("Take visitors");
  PointAt(node(_busStopCustomerQueue), {2, 0, 0});
  // This class starts the regular bus cycle only in Complete, so the step asks for its buses
  // itself.
  if (_busSpawner) _busSpawner->ForceSpawnBuses();
  co_await ph::WaitSeconds(0.6);

  if (ICameraController* camera = Camera(); camera && _busStopBuyingZone)
    camera->FocusToTarget(_busStopBuyingZone->GetNode().Position());
  // The player is looked up at every check, so one that appears or is replaced during the wait is
  // still seen.
  co_await ph::WaitUntil([] {
    IPlayer* player = ThePlayer();
    return player && player->Crowd() && !player->Crowd()->IsEmpty();
  });

  SetText("Bring visitors to ticket window");
  PointAt(node(_ticketWindowTakingQueue), {-2, 0, 0});
  {
    // A free window takes a visitor from the line as he joins it, so the line may never be
    // seen holding one between frames: a visitor who joined counts as held.
    bool joined = false;
    // Declared after the flag its callback writes to, so that it is destroyed before the flag.
    ph::Subscription sub;
    if (_ticketWindowTakingQueue) {
      sub = _ticketWindowTakingQueue->OnAddCustomer().Subscribe([&joined] { joined = true; });
    }
    co_await ph::WaitUntil([this, &joined] {
      return joined || (_ticketWindowTakingQueue && !_ticketWindowTakingQueue->IsEmpty());
    });
  }

  SetText("Take visitors with ticket");
  PointAt(node(_ticketWindowsGivingQueue), {-2, 0, 0});
  co_await ph::WaitUntil([] {
    IPlayer* player = ThePlayer();
    return player && player->Inventory() && !player->Inventory()->IsEmpty();
  });

  SetText("Bring visitors to attraction");
  PointAt(node(_attractionQueue), {-2, 0, 0});
  co_await ph::WaitUntil([this] {
    return _firstAttraction && _firstAttraction->CurrentState() == Attraction::State::Active;
  });

  // While the ride runs the pointer is away; it comes back over the ride's money.
  SetPointerActive(false);
  co_await ph::WaitUntil([this] { return !Empty(_firstAttractionMoneyKeeper); });

  SetPointerActive(true);
  SetText("Take money");
  PointAt(_firstAttractionMoneyKeeper ? &_firstAttractionMoneyKeeper->GetNode() : nullptr);
  co_await ph::WaitUntil([this] { return Empty(_firstAttractionMoneyKeeper); });

  if (IArrowIndicator* arrow = ArrowIndicator()) arrow->Hide();
}

void Tutorial::Complete() {
  if (_moneyKeeper) _moneyKeeper->GetNode().SetActive(false);
  if (_borders) _borders->SetActive(false);
  // Stored first: whoever hears OnComplete may read the flag as set.
  basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
  if (_busSpawner) _busSpawner->StartBusSpawningCycle();
  for (const auto& station : _upgradeMans)
    if (station) station->OnTutorialComplete();
  ph::log::Info("Tutorial complete");
  // Raised last, so listeners find the buses started and the upgrade stations informed.
  _onComplete.Raise();
}

ph::Routine Tutorial::ClosingStep() {
  ICameraController* camera = Camera();
  if (_secondAttractionBuyingZone) {
    const glm::vec3 at = _secondAttractionBuyingZone->GetNode().Position();
    // Moves the pointer directly, because PointAt would also give a target to the arrow, which the
    // previous step has hidden.
    if (_worldPointer) _worldPointer->UpdatePosition(at + _offset);
    SetText("Earn money and unlock new attractions!");
    if (camera) camera->FocusToTarget(ICameraController::FocusInfo(at, 0.7f, 3.0f));
  }
  co_await ph::WaitSeconds(2.5);
  // A raw pointer, fetched again because the controller may have gone during the wait.
  camera = Camera();
  bool first = true;
  for (const auto& station : _upgradeMans) {
    if (!station) continue;
    if (camera) {
      camera->FocusToTarget(
          ICameraController::FocusInfo(station->GetNode().Position(), 0.5f, first ? 1.0f : 0.5f));
    }
    first = false;
  }
  co_await ph::WaitSeconds(5.0);
}

}  // namespace park
