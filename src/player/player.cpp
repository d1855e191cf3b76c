/*
 * Gives the park cached references to the movement, inventory and crowd on the player's node, and
 * each frame hands the length of the movement direction to the crowd as its animators' move state.
 */
#include "player/player.h"

#include <glm/glm.hpp>

#include "park/crowd.h"
#include "park/inventory.h"
#include "park/movement_info.h"
#include "platform/core/node.h"

namespace player {

void Player::Awake() {
  FindComponents();
}

// Components added after the player (a builder's order) are picked up on first use.
void Player::FindComponents() const {
  // Each empty reference is looked up separately, so one getter's miss can fill the other two as
  // well; a component still absent is searched for again at the next call.
  if (!_movementInfo) _movementInfo = GetNode().GetComponent<park::MovementInfo>();
  if (!_inventory) _inventory = GetNode().GetComponent<park::Inventory>();
  if (!_crowd) _crowd = GetNode().GetComponent<park::Crowd>();
}

park::MovementInfo* Player::MovementInfo() const {
  if (!_movementInfo) FindComponents();
  return _movementInfo.Get();
}

park::Inventory* Player::Inventory() const {
  if (!_inventory) FindComponents();
  return _inventory.Get();
}

park::Crowd* Player::Crowd() const {
  if (!_crowd) FindComponents();
  return _crowd.Get();
}

void Player::Update() {
  park::MovementInfo* movement = MovementInfo();
  park::Crowd* crowd = Crowd();
  if (!movement || !crowd) return;
  crowd->SetCustomersAnimatorMoveState(glm::length(movement->MoveDirection()));
}

}  // namespace player
