/*
 * Keeps a node's physics settings in plain fields and copies them into a Bullet body once there is
 * one. Awake must run first, because OnEnable and OnDisable use the world it finds without a
 * check. The setters for mass, drag, gravity and constraints store their value and then go through
 * Changed to ApplySettings, so a value set before the body exists is not lost. Velocities come
 * from the live body while it is in the world and from the fields otherwise.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace ph {

using detail::ToBt;
using detail::ToGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Reached without OnDestroy only when the whole engine goes.
  if (!_world || !_registered) return;
  if (_body && _inWorld) {
    // Joints go first, since Bullet's constraints hold references to the bodies they link. The
    // world's raw pointer must also go before _body is freed.
    _world->RemoveJointsOf(*this);
    _world->_world->removeRigidBody(_body.get());
  }
  std::erase(_world->_bodies, this);
}

void Rigidbody::Awake() {
  _world = &PhysicsWorld::Of(GetEngine());
}
void Rigidbody::OnEnable() {
  _world->Register(*this);
}
void Rigidbody::OnDisable() {
  _world->Unregister(*this);
}
void Rigidbody::OnDestroy() {}

void Rigidbody::Changed() {
  if (!_body) return;
  // ApplySettings restores the stored velocities; keep the live ones.
  if (_inWorld && !_isKinematic) {
    _velocity = ToGlm(_body->getLinearVelocity());
    _angularVelocity = ToGlm(_body->getAngularVelocity());
  }
  ApplySettings();
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of 0 as static, so zero or less becomes 0.0001 and the body stays dynamic.
  _mass = std::max(1e-4f, mass);
  Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  // Bullet fixes a body's kind when it enters the world: rebuild it. A body let go starts
  // at rest, not with the speed its node was dragged at.
  if (_registered) _world->Invalidate(GetNode());
  _isKinematic = kinematic;
  _velocity = _angularVelocity = glm::vec3(0);
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  Changed();
}

void Rigidbody::SetDrag(float drag) {
  _drag = std::max(0.0f, drag);
  Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = std::max(0.0f, drag);
  Changed();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  _constraints = constraints;
  Changed();
}

void Rigidbody::ApplySettings() {
  btRigidBody& b = *_body;
  if (_isKinematic) {
    // Nothing here clears this flag again, and Bullet's activate does not undo
    // DISABLE_DEACTIVATION either. A body turned dynamic therefore needs a new btRigidBody, not
    // just another ApplySettings.
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setActivationState(DISABLE_DEACTIVATION);
    b.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (_shapeCollider) {
      b.getCollisionShape()->calculateLocalInertia(_mass, inertia);
    } else {
      const btScalar i = 0.4f * _mass * 0.25f;  // a ball of radius 0.5
      // 2/5 m r^2: a mass of 2 gives 0.2 on each axis. With zero inertia Bullet would not let
      // torques turn the body.
      inertia.setValue(i, i, i);
    }
    b.setMassProps(_mass, inertia);
    b.setLinearVelocity(ToBt(_velocity));
    b.setAngularVelocity(ToBt(_angularVelocity));
    b.activate(true);
  }
  // Without this flag Bullet replaces the body's gravity with the world's when the body is added,
  // and _useGravity = false would be lost.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(_useGravity ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
  // (1 - d)^t per step of t seconds equals e^(-drag t).
  b.setDamping(1 - std::exp(-_drag), 1 - std::exp(-_angularDrag));
  using namespace RigidbodyConstraints;
  // A factor of 0 locks a world axis: FreezePositionY alone gives the linear factor (1, 0, 1).
  auto free = [this](uint32_t bit) { return (_constraints & bit) ? 0.0f : 1.0f; };
  b.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
  b.setAngularFactor(
      btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
  // setMassProps changes only the local inertia; this rebuilds the world-space tensor from the
  // present rotation.
  b.updateInertiaTensor();
}

glm::vec3 Rigidbody::Velocity() const {
  if (_body && _inWorld) return ToGlm(_body->getLinearVelocity());
  return _isKinematic ? glm::vec3(0) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (_isKinematic) return;
  _velocity = v;
  if (_body) {
    _body->setLinearVelocity(ToBt(v));
    _body->activate(true);
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (_body && _inWorld) return ToGlm(_body->getAngularVelocity());
  return _isKinematic ? glm::vec3(0) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (_isKinematic) return;
  _angularVelocity = w;
  if (_body) {
    _body->setAngularVelocity(ToBt(w));
    _body->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (_isKinematic) return;
  if (_world) _world->Flush();
  // Unlike a velocity, a force is not stored: with no body in the world after the flush it is
  // dropped.
  if (!_body || !_inWorld) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      _body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: an acceleration of 2 on a mass of 4 becomes a force of
      // 8.
      _body->applyCentralForce(f * _mass);
      break;
    case ForceMode::Impulse:
      _body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      _body->applyCentralImpulse(f * _mass);
      break;
  }
  _body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (_isKinematic) return;
  if (_world) _world->Flush();
  if (!_body || !_inWorld) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      _body->applyTorque(t);
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      _body->applyTorqueImpulse(t);
      break;
  }
  _body->activate(true);
}

glm::vec3 Rigidbody::Position() const {
  if (_body && _inWorld) {
    const btTransform& t = _body->getWorldTransform();
    // The body's origin is the shape's centre, not the node's. With _center (0, 1, 0), no rotation
    // and an origin of (3, 5, 0), the node is at (3, 4, 0).
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * _center;
  }
  return GetNode().Position();
}

bool Rigidbody::IsSleeping() const {
  return _body && _inWorld && !_body->isActive();
}

void Rigidbody::WakeUp() {
  if (_body) _body->activate(true);
}

}  // namespace ph
