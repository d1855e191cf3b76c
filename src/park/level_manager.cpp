/*
 * Keeps one scene hub per engine in an engine system: claimed in Awake, read through Instance,
 * given up in OnDestroy. Start places the player while the tutorial is unfinished, so player,
 * camera and spawn point must be wired before it runs. The wallet observer exists from
 * construction, registered or not.
 */
#include "park/level_manager.h"

#include "framework/data/data_manager.h"
#include "park/i_camera_controller.h"
#include "park/i_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace park {

namespace {
// The hub of one engine's scene, kept among that engine's systems.
struct HubSlot : ph::EngineSystem {
  explicit HubSlot(ph::Engine&) {}
  ph::Ref<LevelManager> instance;
};

ph::Ref<LevelManager>& InstanceSlot(ph::Engine& engine) {
  return engine.System<HubSlot>().instance;
}
}  // namespace

LevelManager::LevelManager() : _moneyObserver(std::make_unique<park::MoneyObserver>()) {}

LevelManager::~LevelManager() = default;

LevelManager* LevelManager::Instance() {
  ph::Engine* engine = ph::Engine::TryCurrent();
  return engine ? InstanceSlot(*engine).Get() : nullptr;
}

void LevelManager::Awake() {
  LevelManager* current = InstanceSlot(GetEngine()).Get();
  // A hub already due for destruction does not block its successor, which takes over the slot.
  if (current && current != this && !current->IsDestroyRequested()) {
    // The first hub stays the scene's hub; this one must not act for a single frame.
    GetNode().SetActive(false);
    GetEngine().Destroy(GetNode());
    return;
  }
  InstanceSlot(GetEngine()) = ph::Ref<LevelManager>(this);
  _registered = true;
}

void LevelManager::Start() {
  if (basalt::DataManager::Instance().DataContainer().TutorialComplete()) return;
  if (!_tutorialSpawnPoint) {
    ph::log::Warning("LevelManager: no tutorial spawn point set; the player starts where he is.");
  } else if (_player) {
    _player->GetNode().SetPosition(_tutorialSpawnPoint->Position());
  }
  // Comes after the move, so the camera snaps to the player's new place.
  if (_cameraController) _cameraController->ForceFollow();
}

void LevelManager::OnDestroy() {
  ph::Ref<LevelManager>& slot = InstanceSlot(GetEngine());
  // A rejected duplicate or a replaced hub must not clear the slot of the registered one.
  if (_registered && slot == this) slot.Reset();
}

void LevelManager::AddMoney() {
  _moneyObserver->AddMoney(kAddMoneyAmount);
}

}  // namespace park
