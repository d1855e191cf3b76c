/*
 * Switches one limb segment between physics and animation. Body and collider are looked up once in
 * Awake and checked separately, so a segment lacking either still switches and keeps _active up to
 * date.
 */
#include "park/ragdoll_part.h"

#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace park {

void RagdollPart::Awake() {
  _rigidbody = GetNode().GetComponent<ph::Rigidbody>();
  _collider = GetNode().GetComponent<ph::Collider>();
}

void RagdollPart::Enable() {
  if (_rigidbody) _rigidbody->SetKinematic(false);
  if (_collider) _collider->SetEnabled(true);
  _active = true;
}

// Leaves _active, the kinematic flag and the collider as they are.
void RagdollPart::SetInWorld(bool inWorld) {
  if (_rigidbody) _rigidbody->SetEnabled(inWorld);
}

void RagdollPart::Disable() {
  if (_rigidbody) _rigidbody->SetKinematic(true);
  if (_collider) _collider->SetEnabled(false);
  _active = false;
}

}  // namespace park
