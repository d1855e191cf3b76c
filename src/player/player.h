#pragma once
// Player: the handle through which the park reaches the character: its movement, its crowd
// and its carried stack (park::IPlayer). Zones recognise the player by this component.

#include "park/i_player.h"
#include "platform/core/object.h"

namespace player {

class Player : public park::IPlayer {
 public:
  // Components of the same node, found at creation (and looked up again if they came later).
  park::MovementInfo* MovementInfo() const override;
  park::Inventory* Inventory() const override;
  park::Crowd* Crowd() const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FindComponents() const;

  mutable ph::Ref<park::MovementInfo> _movementInfo;
  mutable ph::Ref<park::Inventory> _inventory;
  mutable ph::Ref<park::Crowd> _crowd;
};

}  // namespace player
