/*
 * Walks a physics body by overwriting its velocity in each physics step, while the facing is
 * turned once per frame. Both steps read the joystick themselves and stop while _movementEnabled
 * is off. Body() looks the rigidbody up again if Awake came too early for it.
 */
#include "player/rigidbody_top_down_movement.h"

#include "platform/core/clock.h"
#include "platform/core/node.h"
#include "platform/physics/rigidbody.h"
#include "player/steering.h"

namespace player {

void RigidbodyTopDownMovement::Awake() {
  rb = GetNode().GetComponent<ph::Rigidbody>();
}

ph::Rigidbody* RigidbodyTopDownMovement::Body() const {
  if (!rb) rb = GetNode().GetComponent<ph::Rigidbody>();
  return rb.Get();
}

bool RigidbodyTopDownMovement::IsMoving() const {
  ph::Rigidbody* body = Body();
  return body && glm::length(body->Velocity()) > 0.01f;
}

glm::vec3 RigidbodyTopDownMovement::MoveDirection() const {
  return JoystickDirection();
}

void RigidbodyTopDownMovement::FixedUpdate() {
  if (!_movementEnabled) return;
  const glm::vec3 d = JoystickDirection();
  // The velocity is replaced, not added to, so letting go of the stick stops the walk at the next
  // step. The constant -1 presses the body down; full deflection along x at the default speed
  // gives (2, -1, 0).
  if (ph::Rigidbody* body = Body()) body->SetVelocity({d.x * _moveSpeed, -1.0f, d.z * _moveSpeed});
}

void RigidbodyTopDownMovement::Update() {
  if (!_movementEnabled) return;
  GetNode().SetRotation(
      TurnTowards(GetNode().Rotation(), JoystickDirection(), _rotateSpeed, ph::Time::DeltaTime()));
}

void RigidbodyTopDownMovement::DisableMovement() {
  if (ph::Rigidbody* body = Body()) body->SetKinematic(true);
  _movementEnabled = false;
}

void RigidbodyTopDownMovement::EnableMovement() {
  if (ph::Rigidbody* body = Body()) body->SetKinematic(false);
  _movementEnabled = true;
}

}  // namespace player
