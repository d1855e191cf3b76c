/*
 * Feeds the animator from two sources: the movement amount is polled every Update, while the
 * carrying flag changes only when the inventory reports a new count. Bind fills in just the
 * references still missing, so Start can repeat it for components that Awake did not find.
 */
#include "player/character_animator_controller.h"

#include <glm/glm.hpp>

#include "park/inventory.h"
#include "park/movement_info.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"

namespace player {

void CharacterAnimatorController::Awake() {
  Bind();
}

void CharacterAnimatorController::Start() {
  if (!_movementInfo || !_inventory || !_animator) Bind();
}

void CharacterAnimatorController::Bind() {
  if (!_movementInfo) _movementInfo = GetNode().GetComponent<park::MovementInfo>();
  if (!_animator) _animator = GetNode().GetComponentInChildren<ph::Animator>(true);
  // Subscribing only when the inventory is first found keeps a repeated Bind from adding a second
  // handler.
  if (!_inventory) {
    _inventory = GetNode().GetComponent<park::Inventory>();
    if (_inventory)
      _countChangedToken =
          _inventory->OnCountChanged().Subscribe([this] { UpdateCarryingState(); });
  }
}

void CharacterAnimatorController::Update() {
  if (!_animator || !_movementInfo) return;
  _animator->SetFloat(ph::Animator::kMoveState, glm::length(_movementInfo->MoveDirection()));
}

void CharacterAnimatorController::UpdateCarryingState() {
  if (!_animator || !_inventory) return;
  _animator->SetBool(ph::Animator::kCarrying, !_inventory->IsEmpty());
}

}  // namespace player
