#include "platform/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/node.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace ph {

using detail::ToBt;

// The joint's frame in each body's space, and the shape centre each body had then: a body's
// pose is its node's moved to the centre of its shape, which changes when a collider is
// switched off or on, while the joint stays where it was on the node.
struct PhysicsJoint::Frames {
  btTransform a, b;
  glm::vec3 centerA{0}, centerB{0};
};

namespace {

// The shortest turn that takes +x onto `axis`.
glm::quat XTo(glm::vec3 axis) {
  const glm::vec3 x(1, 0, 0);
  axis = glm::normalize(axis);
  const float d = glm::dot(x, axis);
  if (d > 0.99999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.99999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  const glm::vec3 c = glm::cross(x, axis);
  return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

PhysicsJoint::PhysicsJoint() = default;

PhysicsJoint::~PhysicsJoint() {
  if (!_world) return;
  Remove();
  if (_registered) std::erase(_world->_joints, this);
}

void PhysicsJoint::Awake() {
  _world = &PhysicsWorld::Of(GetEngine());
}
void PhysicsJoint::OnEnable() {
  _world->Register(*this);
}
void PhysicsJoint::OnDisable() {
  _world->Unregister(*this);
}
void PhysicsJoint::OnDestroy() {}

void PhysicsJoint::SetConnectedBody(Rigidbody* body) {
  _connectedBody = Ref<Rigidbody>(body);
  _wantsConnected = body != nullptr;
  _haveFrames = false;
  Changed();
}

void PhysicsJoint::SetAnchor(const glm::vec3& anchor) {
  _anchor = anchor;
  _haveFrames = false;
  Changed();
}

void PhysicsJoint::Changed() {
  Remove();
  if (_world) _world->MarkJointsPending();
}

Rigidbody* PhysicsJoint::OwnBody() const {
  // Every pending build asks each joint: keep the answer while that body stays. A node's first
  // body stays first until it goes, as bodies added later come after it.
  if (!_ownBody || _ownBody->IsDestroyRequested()) _ownBody = GetNode().GetComponent<Rigidbody>();
  return _ownBody.Get();
}

void PhysicsJoint::Remove() {
  if (!_constraint) return;
  if (_world) _world->_world->removeConstraint(_constraint.get());
  _constraint.reset();
  _bodyA = _bodyB = nullptr;
}

bool PhysicsJoint::TryBuild(PhysicsWorld& world, btRigidBody& fixedBody) {
  Rigidbody* own = OwnBody();
  if (!own || !own->_inWorld || !own->_body) return false;
  Rigidbody* other = _connectedBody.Get();
  if (_wantsConnected && !other) return false;  // its partner is gone: the joint is broken
  btRigidBody* a = own->_body.get();
  btRigidBody* b = &fixedBody;
  if (other) {
    if (!other->_inWorld || !other->_body) return false;
    b = other->_body.get();
  }
  const glm::vec3 centerA = own->_center;
  const glm::vec3 centerB = other ? other->_center : glm::vec3(0);
  if (!_haveFrames) {
    // The rest pose: both bodies as they stand now.
    Node& n = GetNode();
    const btTransform world = ToBt(n.TransformPoint(_anchor), n.Rotation() * XTo(MainAxis()));
    _frames = std::make_unique<Frames>();
    _frames->a = a->getWorldTransform().inverse() * world;
    _frames->b = b->getWorldTransform().inverse() * world;
    _frames->centerA = centerA;
    _frames->centerB = centerB;
    _haveFrames = true;
  }
  // A body rebuilt about another centre: the same place on its node, in the new body's space.
  const auto recentred = [](btTransform& frame, glm::vec3& was, const glm::vec3& now) {
    if (was == now) return;
    frame.setOrigin(frame.getOrigin() + ToBt(was - now));
    was = now;
  };
  recentred(_frames->a, _frames->centerA, centerA);
  recentred(_frames->b, _frames->centerB, centerB);
  _constraint = Make(*a, *b, _frames->a, _frames->b);
  _bodyA = a;
  _bodyB = other ? b : nullptr;
  world._world->addConstraint(_constraint.get(), true);
  return true;
}

void PhysicsJoint::Project() {
  if (_projectionDistance <= 0 || !_constraint || !_bodyA || !_bodyB) return;
  if (_bodyA->isStaticOrKinematicObject()) return;
  const btVector3 own = _bodyA->getWorldTransform() * _frames->a.getOrigin();
  const btVector3 partner = _bodyB->getWorldTransform() * _frames->b.getOrigin();
  const btVector3 drift = partner - own;
  if (drift.length2() <= _projectionDistance * _projectionDistance) return;
  // Only the place: the body keeps its turn and its speed, so it still swings.
  btTransform t = _bodyA->getWorldTransform();
  t.setOrigin(t.getOrigin() + drift);
  _bodyA->setWorldTransform(t);
  _bodyA->setInterpolationWorldTransform(t);
}

// --- HingeJoint ---------------------------------------------------------------------------

void HingeJoint::SetAxis(const glm::vec3& axis) {
  _axis = glm::normalize(axis);
  SetAnchor(Anchor());
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  _useLimits = true;
  _min = minDegrees;
  _max = maxDegrees;
  Changed();
}

float HingeJoint::Angle() const {
  if (!IsActive()) return 0;
  auto* hinge = static_cast<btHingeConstraint*>(NativeConstraint());
  return glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& a, btRigidBody& b,
                                                    const btTransform& fa, const btTransform& fb) {
  // Bullet turns a hinge about its frame's z; ours is x.
  const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
  auto hinge = std::make_unique<btHingeConstraint>(a, b, fa * zToX, fb * zToX);
  if (_useLimits) hinge->setLimit(glm::radians(_min), glm::radians(_max));
  return hinge;
}

// --- ConeTwistJoint -----------------------------------------------------------------------

void ConeTwistJoint::SetTwistAxis(const glm::vec3& axis) {
  _twistAxis = glm::normalize(axis);
  SetAnchor(Anchor());
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
  _swing1 = swing1;
  _swing2 = swing2;
  _twist = twist;
  Changed();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Make(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& fa,
                                                        const btTransform& fb) {
  auto cone = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
  cone->setLimit(glm::radians(_swing1), glm::radians(_swing2), glm::radians(_twist));
  return cone;
}

// --- SpringJoint --------------------------------------------------------------------------

void SpringJoint::SetStiffness(float stiffness) {
  _stiffness = stiffness;
  Changed();
}

void SpringJoint::SetDamping(float damping) {
  _damping = damping;
  Changed();
}

void SpringJoint::SetLimit(float degrees) {
  _limit = degrees;
  Changed();
}

std::unique_ptr<btTypedConstraint> SpringJoint::Make(btRigidBody& a, btRigidBody& b,
                                                     const btTransform& fa, const btTransform& fb) {
  auto spring = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, fa, fb);
  spring->setLinearLowerLimit(btVector3(0, 0, 0));
  spring->setLinearUpperLimit(btVector3(0, 0, 0));
  const btScalar lim = glm::radians(_limit);
  spring->setAngularLowerLimit(btVector3(-lim, -lim, -lim));
  spring->setAngularUpperLimit(btVector3(lim, lim, lim));
  for (int i = 3; i < 6; ++i) {
    spring->enableSpring(i, true);
    spring->setStiffness(i, _stiffness, false);
    // Bullet caps the damping where it would blow up a light body.
    spring->setDamping(i, _damping, true);
    spring->setEquilibriumPoint(i, 0);
  }
  return spring;
}

}  // namespace ph
