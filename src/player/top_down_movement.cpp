/*
 * Moves the character controller by the joystick every frame and turns the node the same way.
 * Update stores the direction it read, and IsMoving and MoveDirection answer from that stored
 * value, so they change only when Update runs.
 */
#include "player/top_down_movement.h"

#include "platform/core/clock.h"
#include "platform/core/node.h"
// The controller's implicit destructor needs the Bullet types it owns.
#include <btBulletCollisionCommon.h>

#include "platform/physics/character_controller.h"
#include "player/steering.h"

namespace player {

void TopDownMovement::Awake() {
  _characterController = GetNode().GetComponent<ph::CharacterController>();
}

ph::CharacterController* TopDownMovement::Controller() {
  if (!_characterController)
    _characterController = GetNode().GetComponent<ph::CharacterController>();
  return _characterController.Get();
}

bool TopDownMovement::IsMoving() const {
  return glm::length(_moveDirection) > 0.0f;
}

void TopDownMovement::Update() {
  // Cleared before the enabled check: once walking is switched off, the next Update reports
  // standing still, and the crowd's move state that Player derives from it falls to 0.
  _moveDirection = glm::vec3(0.0f);
  if (!_movementEnabled) return;
  const float dt = ph::Time::DeltaTime();
  const glm::vec3 d = JoystickDirection();
  _moveDirection = d;
  // The extra -2 presses the character onto the ground at twice the walking speed.
  const glm::vec3 motion{d.x * _moveSpeed * dt, (d.y - 2.0f) * _moveSpeed * dt,
                         d.z * _moveSpeed * dt};
  // Move is given a displacement for this frame, not a speed: at speed 5 and 0.02 s, full
  // deflection is 0.1 sideways and the press is -0.2.
  if (ph::CharacterController* controller = Controller()) controller->Move(motion);
  GetNode().SetRotation(TurnTowards(GetNode().Rotation(), d, _rotateSpeed, dt));
}

void TopDownMovement::DisableMovement() {
  _movementEnabled = false;
  if (ph::CharacterController* controller = Controller()) controller->SetEnabled(false);
}

void TopDownMovement::EnableMovement() {
  _movementEnabled = true;
  if (ph::CharacterController* controller = Controller()) controller->SetEnabled(true);
}

}  // namespace player
