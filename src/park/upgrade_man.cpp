/*
 * Switches an upgrade station between idle and in use. When idle, UpdateState weighs the wallet
 * against both prices and ShowIdle turns the label and the wave on or off; in use, the panel is
 * open and the idle display is held off. Start, wallet changes, the end of the tutorial and the
 * player leaving lead to UpdateState. Until Setup has supplied both upgrades, UpdateState and
 * StartInteract return at once.
 */
#include "park/upgrade_man.h"

#include "framework/data/data_manager.h"
#include "park/i_camera_controller.h"
#include "park/i_ui_manager.h"
#include "park/i_upgrade_ui.h"
#include "park/level_manager.h"
#include "park/upgrade_info.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"

namespace park {

namespace {
bool TutorialComplete() {
  return basalt::DataManager::Instance().DataContainer().TutorialComplete();
}

// Null when there is no LevelManager, so callers test the result before using it.
IUIManager* UI() {
  LevelManager* hub = LevelManager::Instance();
  return hub ? hub->UI() : nullptr;
}
}  // namespace

void UpgradeMan::Setup(UpgradeInfo& firstUpg, UpgradeInfo& secondUpg) {
  _firstUpg = &firstUpg;
  _secondUpg = &secondUpg;
}

void UpgradeMan::Awake() {
  InteractableZone::Awake();
  _animator = ph::Ref<ph::Animator>(GetNode().GetComponentInChildren<ph::Animator>(true));
}

void UpgradeMan::Start() {
  if (IUIManager* ui = UI())
    _upgradeText = InterfaceRef<IStationLabel>(ui->SpawnStationLabel(GetNode()));
  // Judges the present balance at once instead of waiting for the wallet's next change.
  UpdateState();
  if (LevelManager* hub = LevelManager::Instance())
    _moneyChanged = hub->MoneyObserver().OnMoneyCountChanged().Subscribe([this] { UpdateState(); });
}

void UpgradeMan::OnEnable() {
  // The label is spawned in Start, so it may not exist yet here.
  if (_upgradeText) _upgradeText->SetVisible(TutorialComplete());
}

void UpgradeMan::OnDisable() {
  if (_upgradeText) _upgradeText->SetVisible(false);
}

void UpgradeMan::OnTutorialComplete() {
  UpdateState();
}

bool UpgradeMan::IsWaving() const {
  return _animator && _animator->GetBool(ph::Animator::kWaving);
}

bool UpgradeMan::IsLabelShown() const {
  return _upgradeText && _upgradeText->IsShown();
}

void UpgradeMan::UpdateState() {
  if (!TutorialComplete() || !GetNode().ActiveInHierarchy() || !_updateStateEnabled ||
      !HasUpgrades())
    return;
  LevelManager* hub = LevelManager::Instance();
  const int money = hub ? hub->MoneyObserver().Money() : 0;
  // The costs alone decide: a maxed upgrade whose formula price fits still counts while the
  // other one is open.
  const bool affordable = money >= _firstUpg->CurrentCost() || money >= _secondUpg->CurrentCost();
  // With both upgrades at their top level nothing is left to buy, so he stays still however full
  // the wallet is.
  const bool open = !(_firstUpg->IsMaxLevel() && _secondUpg->IsMaxLevel());
  ShowIdle(affordable && open);
}

void UpgradeMan::ShowIdle(bool on) {
  if (_upgradeText) {
    // Show and Hide are called only when the label's state differs, so wallet changes that give
    // the same answer do not repeat them.
    if (on && !_upgradeText->IsShown()) _upgradeText->Show();
    if (!on && _upgradeText->IsShown()) _upgradeText->Hide();
  }
  if (_animator) _animator->SetBool(ph::Animator::kWaving, on);
}

void UpgradeMan::StartInteract(IPlayer&) {
  if (!TutorialComplete() || !HasUpgrades()) return;
  IUIManager* ui = UI();
  if (IUpgradePanel* panel = ui ? ui->GetUpgradePanel() : nullptr)
    panel->Open(*_firstUpg, *_secondUpg);
  // Purchases made in the panel change the wallet and so call UpdateState; with the flag off it
  // returns early and he does not start waving at a player already served.
  _updateStateEnabled = false;
  ShowIdle(false);
}

void UpgradeMan::StopInteract(IPlayer&) {
  if (!TutorialComplete()) return;
  ClosePanel();
  // Must be set before UpdateState, which would otherwise return without judging the new balance.
  _updateStateEnabled = true;
  UpdateState();
}

void UpgradeMan::ShowQueueUpgrade(const glm::vec3& queueAt, UpgradeMan* station) {
  LevelManager* hub = LevelManager::Instance();
  if (ICameraController* camera = hub ? hub->CameraController() : nullptr)
    camera->FocusToTarget(
        ICameraController::FocusInfo(queueAt, kQueueFocusZoom, kQueueFocusDuration));
  if (station) station->ClosePanel();
}

void UpgradeMan::ClosePanel() {
  IUIManager* ui = UI();
  if (IUpgradePanel* panel = ui ? ui->GetUpgradePanel() : nullptr) panel->Close();
}

}  // namespace park
