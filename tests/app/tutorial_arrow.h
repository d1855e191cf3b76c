#pragma once
// The tutorial's edge arrow and the player, as the park's hub holds them, for tests that walk
// the player where the arrow points.

#include "park/i_player.h"
#include "park/level_manager.h"
#include "platform/core/node.h"
#include "ui/arrow_indicator.h"
#include "ui/ui_manager.h"

namespace app_test {

struct TutorialArrow {
  ui::ArrowIndicator* arrow = nullptr;
  park::IPlayer* player = nullptr;

  explicit operator bool() const { return arrow && player; }

  // Stands the player on what the arrow points at, at his own height, as a player who follows
  // it would walk there (and stop, so zones take his money). Nothing when it points nowhere.
  void StandPlayerOnGoal() const {
    ph::Node* goal = arrow->IndicatorTarget();
    if (!goal) return;
    glm::vec3 at = goal->Position();
    at.y = player->GetNode().Position().y;
    player->GetNode().SetPosition(at);
  }
};

// Either may be null while the park is not built yet.
inline TutorialArrow FindTutorialArrow() {
  park::LevelManager* hub = park::LevelManager::Instance();
  auto* ui = hub ? dynamic_cast<ui::UIManager*>(hub->UI()) : nullptr;
  return {ui ? ui->ArrowIndicator() : nullptr, hub ? hub->Player() : nullptr};
}

}  // namespace app_test
