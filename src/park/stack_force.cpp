/*
 * Applies one shared force to the live bodies, and none without a moving player.
 */
#include "park/stack_force.h"

#include "park/i_player.h"
#include "park/movement_info.h"
#include "platform/physics/rigidbody.h"

namespace park {

void StackForce::FixedUpdate() {
  if (!_player) return;
  park::MovementInfo* movement = _player->MovementInfo();
  if (!movement || !movement->IsMoving()) return;
  // At the default 5, direction (0, 0, 1) gives (0, 0, -5).
  const glm::vec3 force = -(movement->MoveDirection() * _force);
  for (const auto& rb : _rbs)
    if (rb) rb->AddForce(force, ph::ForceMode::Force);
}

}  // namespace park
