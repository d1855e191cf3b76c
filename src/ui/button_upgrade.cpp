/*
 * Links one upgrade to its widgets and to the wallet. Setup stores a pointer to the upgrade and
 * Refresh copies its state into whichever widgets are wired, while a click goes through
 * TryUpgrade, which buys and then refreshes. Nothing here watches the upgrade, so a change made
 * elsewhere shows only after another Refresh.
 */
#include "ui/button_upgrade.h"

#include "framework/audio/sfx_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "park/int_extensions.h"
#include "park/level_manager.h"
#include "park/upgrade_info.h"
#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ui {

void ButtonUpgrade::Start() {
  if (_button) _click = _button->OnClick().Subscribe([this] { TryUpgrade(); });
}

void ButtonUpgrade::Setup(park::UpgradeInfo& upgradeInfo) {
  // Not owned: the upgrade must outlive its use here.
  _currentUpgrade = &upgradeInfo;
  Refresh();
}

void ButtonUpgrade::Refresh() {
  if (!_currentUpgrade) return;
  const park::UpgradeInfo& u = *_currentUpgrade;
  if (_iconImage) _iconImage->SetSprite(u.Icon);
  if (_nameDisplay) _nameDisplay->SetText(u.Name);
  const bool max = u.IsMaxLevel();
  if (_descriptionDisplay) _descriptionDisplay->SetText(max ? kMaxLevelDescription : u.Description);
  if (_costDisplay)
    _costDisplay->SetText(max ? kMaxCost
                              : park::IntExtensions::ToStringWithAbbreviations(u.CurrentCost()));
  if (_banknoteImage) _banknoteImage->SetActive(!max);
}

void ButtonUpgrade::TryUpgrade() {
  park::LevelManager* hub = park::LevelManager::Instance();
  if (!_currentUpgrade || !hub || _currentUpgrade->IsMaxLevel()) return;
  // A refused purchase leaves before the redraw, the vibration and the sound.
  if (!_currentUpgrade->TryBuy(hub->MoneyObserver())) return;
  // Only this button: the other keeps what it showed, as the station keeps its label.
  Refresh();
  basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactMedium);
  basalt::SfxManager::Instance().Play(basalt::SfxType::BuyObject);
}

}  // namespace ui
