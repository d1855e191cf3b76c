#include "park/gates.h"

#include "framework/data/data_manager.h"
#include "park/buying_zone.h"
#include "park/i_camera_controller.h"
#include "park/i_tutorial.h"
#include "park/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/node.h"

namespace park {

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
  _purchased = zone->OnZonePurchased().Subscribe([this] { OnPurchased(); });
}

void DisableWhileObjectLocked::OnPurchased() {
  GetNode().SetActive(true);
  _purchased.Unsubscribe();
  FocusOnUnlocked(GetNode());
}

void DisableWhileTutorialNotComplete::Start() {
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
