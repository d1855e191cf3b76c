#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/node.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace ph {

Collider::Collider() = default;

Collider::~Collider() {
  // Reached without OnDestroy only when the whole engine goes: drop what Bullet holds.
  if (_world) _world->Drop(*this);
}

void Collider::Awake() {
  _world = &PhysicsWorld::Of(GetEngine());
}

void Collider::OnEnable() {
  _world->Register(*this);
}

void Collider::OnDisable() {
  // Switched off by its own flag: contacts freeze. Anything else (node deactivated, being
  // destroyed) is leaving.
  const bool switchedOff = !Enabled() && !IsDestroyRequested();
  _world->Unregister(*this);
  if (!switchedOff) _world->LeaveAll(*this);
}

void Collider::OnDestroy() {
  // Pairs frozen while it was switched off end with it.
  _world->LeaveAll(*this);
}

void Collider::SetTrigger(bool isTrigger) {
  if (_isTrigger == isTrigger) return;
  _isTrigger = isTrigger;
  if (_registered) _world->Invalidate(GetNode());
}

void Collider::SetCenter(const glm::vec3& center) {
  _center = center;
  if (_registered) _world->Invalidate(GetNode());
}

void Collider::SetLayer(int layer) {
  assert(layer >= 0 && layer < PhysicsWorld::kLayerCount);
  _layer = layer;
  if (_registered) _world->Invalidate(GetNode());
}

Rigidbody* Collider::AttachedRigidbody() const {
  return _attached;
}

glm::vec3 Collider::WorldCenter() const {
  return GetNode().TransformPoint(_center);
}

void Collider::ShapeChanged() {
  _shape.reset();
  if (_registered) _world->Invalidate(GetNode());
}

}  // namespace ph
