/*
 * Three components switch their own node off in Start and wait for an event: a zone purchase, bus
 * stop upgrades or the tutorial's end. The handler switches the node on again, drops its
 * subscriptions and turns the camera to it through FocusOnUnlocked. When Start returns early, the
 * node's active state is left alone and the camera does not move.
 */
#include "park/gates.h"

#include "framework/data/data_manager.h"
#include "park/bus_stop.h"
#include "park/buying_zone.h"
#include "park/i_camera_controller.h"
#include "park/i_tutorial.h"
#include "park/i_ui_manager.h"
#include "park/i_upgrade_ui.h"
#include "park/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

// Without a level manager or a camera controller the focus is skipped; the node has been switched
// on by then regardless.
void FocusOnUnlocked(const ph::Node& node) {
  LevelManager* hub = LevelManager::Instance();
  if (ICameraController* camera = hub ? hub->CameraController() : nullptr)
    camera->FocusToTarget(ICameraController::FocusInfo(node.Position(), 0.7f, 1.5f));
}

void DisableWhileObjectLocked::Start() {
  BuyingZone* zone = otherObject.Get();
  if (!zone) {
    ph::log::Warning("DisableWhileObjectLocked '" + GetNode().Name() + "': no zone set.");
    return;
  }
  if (zone->ZonePurchased()) return;
  GetNode().SetActive(false);
  // The handler is called by the zone's event rather than by a frame update of this node, which
  // has just been switched off.
  _purchased = zone->OnZonePurchased().Subscribe([this] { OnPurchased(); });
}

void DisableWhileObjectLocked::OnPurchased() {
  GetNode().SetActive(true);
  // Dropped after the first purchase event, so a later one cannot pull the camera here again.
  _purchased.Unsubscribe();
  FocusOnUnlocked(GetNode());
}

void DisableWhileBusStopIsNotMax::Start() {
  BusStop* stop = _busStop.Get();
  if (!stop) {
    ph::log::Warning("DisableWhileBusStopIsNotMax '" + GetNode().Name() + "': no bus stop set.");
    return;
  }
  if (stop->QueueUpgrade().IsMaxLevel() || stop->BusesUpgrade().IsMaxLevel()) return;
  GetNode().SetActive(false);
  _queueChanged = stop->QueueUpgrade().OnLevelChanged().Subscribe([this] { Check(); });
  _busesChanged = stop->BusesUpgrade().OnLevelChanged().Subscribe([this] { Check(); });
}

// Runs on a level change of either upgrade and goes on only when both are at their maximum. If the
// queue gets there first, that call returns and the buses' last level opens the node.
void DisableWhileBusStopIsNotMax::Check() {
  BusStop* stop = _busStop.Get();
  if (!stop || !stop->QueueUpgrade().IsMaxLevel() || !stop->BusesUpgrade().IsMaxLevel()) return;
  GetNode().SetActive(true);
  _queueChanged.Unsubscribe();
  _busesChanged.Unsubscribe();
  // The player is standing at the stop's station with its panel open.
  LevelManager* hub = LevelManager::Instance();
  if (IUIManager* ui = hub ? hub->UI() : nullptr)
    if (IUpgradePanel* panel = ui->GetUpgradePanel()) panel->Close();
  FocusOnUnlocked(GetNode());
}

void DisableWhileTutorialNotComplete::Start() {
  // A player whose saved data already marks the tutorial complete needs no subscription.
  if (basalt::DataManager::Instance().DataContainer().TutorialComplete()) return;
  GetNode().SetActive(false);
  if (ITutorial* tutorial = _tutorial.Get())
    _completed = tutorial->OnComplete().Subscribe([this] { OnTutorialComplete(); });
  else
    ph::log::Warning("DisableWhileTutorialNotComplete '" + GetNode().Name() +
                     "': no tutorial set; it stays off until the tutorial is complete.");
}

void DisableWhileTutorialNotComplete::OnTutorialComplete() {
  GetNode().SetActive(true);
  _completed.Unsubscribe();
  FocusOnUnlocked(GetNode());
}

}  // namespace park
