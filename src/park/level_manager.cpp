#include "park/level_manager.h"

#include "framework/data/data_manager.h"
#include "park/i_camera_controller.h"
#include "park/i_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace park {

namespace {
ph::Ref<LevelManager>& InstanceSlot() {
  static ph::Ref<LevelManager> instance;
  return instance;
}
}  // namespace

LevelManager::LevelManager() : _moneyObserver(std::make_unique<park::MoneyObserver>()) {}

LevelManager::~LevelManager() = default;

LevelManager* LevelManager::Instance() {
  return InstanceSlot().Get();
}

void LevelManager::Awake() {
  LevelManager* current = Instance();
  if (current && current != this && !current->IsDestroyRequested()) {
    // The first hub stays the scene's hub; this one must not act for a single frame.
    GetNode().SetActive(false);
    GetEngine().Destroy(GetNode());
    return;
  }
  InstanceSlot() = ph::Ref<LevelManager>(this);
  _registered = true;
}

void LevelManager::Start() {
  if (basalt::DataManager::Instance().DataContainer().TutorialComplete()) return;
  if (!_tutorialSpawnPoint) {
    ph::log::Warning("LevelManager: no tutorial spawn point set; the player starts where he is.");
  } else if (_player) {
    _player->GetNode().SetPosition(_tutorialSpawnPoint->Position());
  }
  if (_cameraController) _cameraController->ForceFollow();
}

void LevelManager::OnDestroy() {
  if (_registered && InstanceSlot() == this) InstanceSlot().Reset();
}

void LevelManager::AddMoney() {
  _moneyObserver->AddMoney(kAddMoneyAmount);
}

}  // namespace park
