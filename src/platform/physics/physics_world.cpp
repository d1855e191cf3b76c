#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bt_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_listener.h"

namespace ph {

using detail::ToBt;
using detail::ToGlm;

namespace {

constexpr int kGroundGroup = 1 << PhysicsWorld::kLayerCount;
constexpr uint16_t kAllLayers = (1u << PhysicsWorld::kLayerCount) - 1;

// Overlap of two shapes, as opposed to their bounding boxes.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0) hit = true;
    return 0;
  }
};

// Faster than anything in the park walks, rides or swings: a move of more in one step is a
// jump to a new place, not a motion.
constexpr float kJumpSpeed = 25.0f;        // metres per second
constexpr float kJumpTurnSpeed = 1000.0f;  // degrees per second

bool IsJump(const btTransform& from, const btTransform& to, float dt) {
  if ((to.getOrigin() - from.getOrigin()).length() > kJumpSpeed * dt) return true;
  const btScalar turn = from.getRotation().angleShortestPath(to.getRotation());
  return glm::degrees(static_cast<float>(turn)) > kJumpTurnSpeed * dt;
}

// Bullet's own near callback, except that a pair whose contacts no one applies (a trigger's,
// or two static or kinematic objects) is worked out only once, when its algorithm is made:
// that keeps each contact cache created in the same order as before (the solver's order
// follows it, so results stay the same to the bit), while the step no longer computes
// contacts that nothing reads. Triggers decide their overlaps with contactPairTest.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (pair.m_algorithm) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsResponse(a, b)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.Parent(); p; p = p->Parent()) ++d;
  return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
  for (auto& m : _layerMasks) m = kAllLayers;
  _config = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _dispatcher->setNearCallback(NearCallback);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                     _solver.get(), _config.get());
  // Without it ghost objects never learn about their overlaps.
  _ghostCallback = std::make_unique<btGhostPairCallback>();
  _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(_ghostCallback.get());
  _world->setGravity(ToBt(_gravity));

  _groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  _ground = std::make_unique<btCollisionObject>();
  _ground->setCollisionShape(_groundShape.get());
  _ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  _ground->setFriction(0.8f);
  RefreshGround();

  _hook = _engine.AddHook(FramePhase::Physics, [this] { Step(_engine.GetClock().fixedDeltaTime); });
  _drawHook = _engine.AddEarlyHook(FramePhase::Render, [this] { PlaceDrawnPoses(); });
  _restoreHook = _engine.AddEarlyHook(FramePhase::EndOfFrame, [this] { RestoreSimulatedPoses(); });
}

PhysicsWorld::~PhysicsWorld() {
  _engine.RemoveHook(_hook);
  _engine.RemoveHook(_drawHook);
  _engine.RemoveHook(_restoreHook);
  RestoreSimulatedPoses();
  for (PhysicsJoint* j : _joints) {
    j->Remove();
    j->_world = nullptr;
    j->_registered = false;
  }
  for (Rigidbody* rb : _bodies) {
    if (rb->_body && rb->_inWorld) _world->removeRigidBody(rb->_body.get());
    rb->_inWorld = false;
    rb->_world = nullptr;
    rb->_registered = false;
  }
  for (Collider* c : _colliders) {
    if (c->_object && c->_inWorld) _world->removeCollisionObject(c->_object.get());
    c->_inWorld = false;
    c->_world = nullptr;
    c->_registered = false;
  }
  if (_groundEnabled) _world->removeCollisionObject(_ground.get());
  _world.reset();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  _gravity = g;
  _world->setGravity(ToBt(g));
  for (Rigidbody* rb : _bodies)
    if (rb->_body) rb->ApplySettings();
}

void PhysicsWorld::SetGroundEnabled(bool enabled) {
  if (enabled == _groundEnabled) return;
  if (_groundEnabled) _world->removeCollisionObject(_ground.get());
  _groundEnabled = enabled;
  RefreshGround();
}

void PhysicsWorld::RefreshGround() {
  if (_groundEnabled) _world->addCollisionObject(_ground.get(), kGroundGroup, kAllLayers);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
  if (collide) {
    _layerMasks[a] |= uint16_t(1u << b);
    _layerMasks[b] |= uint16_t(1u << a);
  } else {
    _layerMasks[a] &= uint16_t(~(1u << b));
    _layerMasks[b] &= uint16_t(~(1u << a));
  }
  // Filters are fixed when an object enters the broadphase: rebuild everything.
  for (Collider* c : _colliders) Invalidate(c->GetNode());
  for (Rigidbody* rb : _bodies) Invalidate(rb->GetNode());
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (_layerMasks[a] >> b) & 1u;
}

int PhysicsWorld::MaskOf(int layer) const {
  return _layerMasks[layer] | kGroundGroup;
}

// --- Registration -------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c._registered) return;
  c._registered = true;
  c._registerOrder = ++_registerCount;
  _colliders.push_back(&c);
  Invalidate(c.GetNode());
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c._registered) return;
  Invalidate(c.GetNode());
  std::erase(_colliders, &c);
  c._registered = false;
}

void PhysicsWorld::Drop(Collider& c) {
  ForgetContacts(c);
  if (!c._registered) return;
  if (c._object && c._inWorld) _world->removeCollisionObject(c._object.get());
  for (Rigidbody* rb : _bodies) {
    if (rb->_shapeCollider != &c || !rb->_body) continue;
    if (rb->_inWorld) {
      RemoveJointsOf(*rb);
      _world->removeRigidBody(rb->_body.get());
    }
    rb->_inWorld = false;
    rb->_body.reset();
    rb->_shapeCollider = nullptr;
  }
  std::erase(_colliders, &c);
  c._registered = false;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb._registered) return;
  rb._registered = true;
  rb._registerOrder = ++_registerCount;
  _bodies.push_back(&rb);
  Invalidate(rb.GetNode());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (!rb._registered) return;
  Invalidate(rb.GetNode());
  // Its node's colliders become static ones at the next build.
  std::erase(_bodies, &rb);
  rb._registered = false;
}

void PhysicsWorld::Register(PhysicsJoint& j) {
  if (j._registered) return;
  j._registered = true;
  _joints.push_back(&j);
  _jointsPending = true;
}

void PhysicsWorld::Unregister(PhysicsJoint& j) {
  if (!j._registered) return;
  j.Remove();
  std::erase(_joints, &j);
  j._registered = false;
}

void PhysicsWorld::Invalidate(Node& node) {
  TearDown(node);
  if (_dirtyIds.insert(node.InstanceId()).second) _dirty.emplace_back(node);
}

void PhysicsWorld::GatherOnNode(Node& node) {
  _nodeBodies.clear();
  _nodeColliders.clear();
  for (const auto& comp : node.Components()) {
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        rb && rb->_registered && rb->_world == this)
      _nodeBodies.push_back(rb);
    else if (auto* c = dynamic_cast<Collider*>(comp.get());
             c && c->_registered && c->_world == this)
      _nodeColliders.push_back(c);
  }
  const auto byOrder = [](const auto* a, const auto* b) {
    return a->_registerOrder < b->_registerOrder;
  };
  std::sort(_nodeBodies.begin(), _nodeBodies.end(), byOrder);
  std::sort(_nodeColliders.begin(), _nodeColliders.end(), byOrder);
}

void PhysicsWorld::TearDown(Node& node) {
  GatherOnNode(node);
  for (Rigidbody* rb : _nodeBodies) {
    if (!rb->_body) continue;
    if (rb->_inWorld) {
      if (!rb->_isKinematic) {
        rb->_velocity = ToGlm(rb->_body->getLinearVelocity());
        rb->_angularVelocity = ToGlm(rb->_body->getAngularVelocity());
      }
      RemoveJointsOf(*rb);
      _world->removeRigidBody(rb->_body.get());
    }
    rb->_inWorld = false;
    rb->_body.reset();
    rb->_shapeCollider = nullptr;
  }
  for (Collider* c : _nodeColliders) {
    c->_attached = nullptr;
    if (c->_object) {
      if (c->_inWorld) _world->removeCollisionObject(c->_object.get());
      c->_object.reset();
    }
    c->_inWorld = false;
  }
}

void PhysicsWorld::RemoveJointsOf(Rigidbody& rb) {
  btRigidBody* body = rb._body.get();
  if (!body) return;
  for (PhysicsJoint* j : _joints) {
    if (j->_constraint && (j->_bodyA == body || j->_bodyB == body)) {
      j->Remove();
      _jointsPending = true;
    }
  }
}

void PhysicsWorld::Build(Node& node) {
  TearDown(node);  // gathers the node's bodies and colliders
  Rigidbody* rb = _nodeBodies.empty() ? nullptr : _nodeBodies.back();
  const glm::vec3 scale = node.LossyScale();
  const glm::quat rot = node.Rotation();

  for (Collider* c : _nodeColliders) {
    if (!c->_shape || c->_builtScale != scale) {
      c->_shape = c->BuildShape(glm::abs(scale));
      c->_builtScale = scale;
    }
    c->_attached = rb;
    if (rb && !c->_isTrigger && !rb->_shapeCollider && !c->IsSelfMoving()) {
      rb->_shapeCollider = c;
      continue;
    }
    std::unique_ptr<btCollisionObject> obj;
    int flags = 0;
    if (c->_isTrigger) {
      obj = std::make_unique<btGhostObject>();
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
      obj = std::make_unique<btCollisionObject>();
    }
    if (c->IsSelfMoving() || rb) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    obj->setCollisionShape(c->_shape.get());
    obj->setUserPointer(c);
    const glm::quat orient = c->IsSelfMoving() ? glm::quat(1, 0, 0, 0) : rot;
    obj->setWorldTransform(ToBt(c->WorldCenter(), orient));
    c->_syncedVersion = node.TransformVersion();
    c->_object = std::move(obj);
    _world->addCollisionObject(c->_object.get(), GroupOf(c->_layer), MaskOf(c->_layer));
    c->_inWorld = true;
  }

  if (rb) {
    btCollisionShape* shape = nullptr;
    int layer = 0;
    if (Collider* sc = rb->_shapeCollider) {
      shape = sc->_shape.get();
      layer = sc->_layer;
      rb->_center = sc->_center * scale;
    } else {
      if (!rb->_emptyShape) rb->_emptyShape = std::make_unique<btEmptyShape>();
      shape = rb->_emptyShape.get();
      rb->_center = glm::vec3(0);
    }
    btRigidBody::btRigidBodyConstructionInfo info(rb->_isKinematic ? 0 : rb->_mass, nullptr, shape);
    info.m_friction = 0.6f;
    rb->_body = std::make_unique<btRigidBody>(info);
    rb->_body->setUserPointer(rb->_shapeCollider);
    const btTransform t = ToBt(node.Position() + rot * rb->_center, rot);
    rb->_body->setWorldTransform(t);
    rb->_body->setInterpolationWorldTransform(t);
    rb->_syncedVersion = node.TransformVersion();
    rb->ApplySettings();
    _world->addRigidBody(rb->_body.get(), GroupOf(layer), rb->_shapeCollider ? MaskOf(layer) : 0);
    rb->_inWorld = true;
    if (rb->_shapeCollider) rb->_shapeCollider->_inWorld = true;
    rb->_writtenLocalPosition = node.LocalPosition();
    rb->_writtenLocalRotation = node.LocalRotation();
    rb->_writtenPosition = node.Position();
    rb->_writtenRotation = node.Rotation();
    rb->_parentSeenTime = -1;
    rb->_hasPrevious = rb->_simulatedSinceMoved = false;
    _jointsPending = true;
  }
}

void PhysicsWorld::Flush() {
  while (!_dirty.empty()) {
    auto dirty = std::move(_dirty);
    _dirty.clear();
    _dirtyIds.clear();
    for (auto& r : dirty)
      if (Node* n = r.Get()) Build(*n);
  }
  if (_jointsPending) {
    _jointsPending = false;
    for (PhysicsJoint* j : _joints)
      if (!j->_constraint && j->IsActiveAndEnabled())
        j->TryBuild(*this, btTypedConstraint::getFixedBody());
  }
}

// --- The step -----------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  SyncToBullet();
  _world->stepSimulation(dt, 0);
  ++_stepCount;
  // Each onto its partner as that stands after the step (a limb onto its kinematic hips).
  for (PhysicsJoint* j : _joints)
    if (j->_projectionDistance > 0) j->Project();
  SyncFromBullet();
  UpdateTriggers();
}

void PhysicsWorld::SyncToBullet() {
  const float dt = _engine.GetClock().fixedDeltaTime;
  // A node whose transform version is the one last synced has neither moved nor rescaled:
  // reading the version brings the world matrix up to date, and any later move at or above
  // the node changes it.
  for (Collider* c : _colliders) {
    if (!c->_inWorld) continue;
    Node& n = c->GetNode();
    if (n.TransformVersion() == c->_syncedVersion) continue;
    if (n.LossyScale() != c->_builtScale) {
      Invalidate(n);
    } else if (!c->_object) {
      // A body's shape: its body takes the pose.
      n.LocalToWorld();
      c->_syncedVersion = n.TransformVersion();
    }
  }
  Flush();
  for (Collider* c : _colliders) {
    if (!c->_object || !c->_inWorld) continue;
    const Node& n = c->GetNode();
    if (n.TransformVersion() == c->_syncedVersion) continue;
    const glm::quat orient = c->IsSelfMoving() ? glm::quat(1, 0, 0, 0) : n.Rotation();
    c->_object->setWorldTransform(ToBt(c->WorldCenter(), orient));
    c->_syncedVersion = n.TransformVersion();
  }
  for (Rigidbody* rb : _bodies) {
    if (!rb->_inWorld) continue;
    Node& n = rb->GetNode();
    btRigidBody& body = *rb->_body;
    if (rb->_isKinematic) {
      if (n.TransformVersion() == rb->_syncedVersion) continue;
      const glm::quat rot = n.Rotation();
      // Only the pose: Bullet derives the velocity from the last one, so that contacts and
      // joints see how fast it goes and what it carries is dragged along.
      const btTransform t = ToBt(n.Position() + rot * rb->_center, rot);
      // A jump, not a motion: its joints and contacts must not see it fly there.
      const bool jump = rb->_movesWithParent || IsJump(body.getWorldTransform(), t, dt);
      body.setWorldTransform(t);
      if (jump) body.setInterpolationWorldTransform(t);
      rb->_syncedVersion = n.TransformVersion();
    } else if (n.LocalPosition() != rb->_writtenLocalPosition ||
               n.LocalRotation() != rb->_writtenLocalRotation ||
               (rb->_movesWithParent &&
                (n.Position() != rb->_writtenPosition || n.Rotation() != rb->_writtenRotation)) ||
               IsJump(ToBt(rb->_writtenPosition, rb->_writtenRotation),
                      ToBt(n.Position(), n.Rotation()), dt)) {
      // Moved by game code, or jumped along with a parent: a limb of a visitor jumped
      // somewhere goes with it instead of being left behind on its joint. A parent's
      // ordinary motion drags it by its joints, unless the body moves with its parent.
      const glm::quat rot = n.Rotation();
      const btTransform t = ToBt(n.Position() + rot * rb->_center, rot);
      if (rb->_movesWithParent) {
        // Its speed against the parent turns with the parent.
        const btQuaternion turn = ToBt(rot * glm::inverse(rb->_writtenRotation));
        body.setLinearVelocity(quatRotate(turn, body.getLinearVelocity()));
        body.setAngularVelocity(quatRotate(turn, body.getAngularVelocity()));
      }
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      body.activate(true);
      // Put somewhere by game code: drawn there, not on its way there. A parent's motion that
      // carries it leaves its pose in the parent's space, which is the one drawn between steps.
      if (n.LocalPosition() != rb->_writtenLocalPosition ||
          n.LocalRotation() != rb->_writtenLocalRotation)
        rb->_simulatedSinceMoved = false;
    }
    if (rb->_movesWithParent && !rb->_isKinematic) FeelParentSpeed(*rb);
  }
}

void PhysicsWorld::FeelParentSpeed(Rigidbody& rb) {
  const Node* parent = rb.GetNode().Parent();
  const Clock& clock = _engine.GetClock();
  // Poses seen at a step are those the last frame's updates left.
  const double seenTime = clock.time - clock.deltaTime;
  if (!parent || parent->InstanceId() != rb._parentSeen || rb._parentSeenTime < 0) {
    rb._parentSeen = parent ? parent->InstanceId() : 0;
    rb._parentSeenPosition = parent ? parent->Position() : glm::vec3(0);
    rb._parentVelocity = glm::vec3(0);
    rb._parentSeenTime = seenTime;
    return;
  }
  // A second step in one frame sees the same pose again.
  const double elapsed = seenTime - rb._parentSeenTime;
  if (elapsed <= 1e-6) return;
  const glm::vec3 position = parent->Position();
  glm::vec3 velocity = (position - rb._parentSeenPosition) / static_cast<float>(elapsed);
  // A jump to a new place is no speed.
  if (glm::length(velocity) > kJumpSpeed) velocity = rb._parentVelocity;
  glm::vec3 change = velocity - rb._parentVelocity;
  if (rb._parentJoltTime > 0)
    change *= 1.0f - std::exp(-static_cast<float>(elapsed) / rb._parentJoltTime);
  if (change != glm::vec3(0)) {
    rb._body->setLinearVelocity(rb._body->getLinearVelocity() - ToBt(change));
    rb._body->activate(true);
  }
  rb._parentSeenPosition = position;
  rb._parentVelocity = rb._parentJoltTime > 0 ? rb._parentVelocity + change : velocity;
  rb._parentSeenTime = seenTime;
}

void PhysicsWorld::SyncFromBullet() {
  _moving.clear();
  for (Rigidbody* rb : _bodies) {
    if (!rb->_inWorld || rb->_isKinematic) continue;
    rb->_depth = Depth(rb->GetNode());
    _moving.push_back(rb);
  }
  // A parent moves its children: write parents first so each child lands where its body is.
  std::stable_sort(_moving.begin(), _moving.end(),
                   [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; });
  for (Rigidbody* rb : _moving) {
    Node& n = rb->GetNode();
    const btTransform& t = rb->_body->getWorldTransform();
    const glm::quat rot = ToGlm(t.getRotation());
    n.SetRotation(rot);
    n.SetPosition(ToGlm(t.getOrigin()) - rot * rb->_center);
    rb->_previousLocalPosition = rb->_writtenLocalPosition;
    rb->_previousLocalRotation = rb->_writtenLocalRotation;
    rb->_hasPrevious = rb->_simulatedSinceMoved;
    rb->_simulatedSinceMoved = true;
    rb->_writtenLocalPosition = n.LocalPosition();
    rb->_writtenLocalRotation = n.LocalRotation();
    rb->_writtenPosition = n.Position();
    rb->_writtenRotation = n.Rotation();
  }
}

void PhysicsWorld::PlaceDrawnPoses() {
  RestoreSimulatedPoses();
  const Clock& clock = _engine.GetClock();
  if (clock.fixedDeltaTime <= 0) return;
  // How far the frame is past the last step, in steps: the pose drawn is the one a step
  // ago by that much, between the last two.
  const float along =
      std::clamp(static_cast<float>(clock.fixedAccumulator / clock.fixedDeltaTime), 0.0f, 1.0f);
  for (Rigidbody* rb : _bodies) {
    if (!rb->_inWorld || rb->_isKinematic || !rb->_hasPrevious) continue;
    Node& n = rb->GetNode();
    // Put somewhere by game code since the step: drawn there.
    if (n.LocalPosition() != rb->_writtenLocalPosition ||
        n.LocalRotation() != rb->_writtenLocalRotation)
      continue;
    const glm::vec3 position = glm::mix(rb->_previousLocalPosition, n.LocalPosition(), along);
    const glm::quat rotation = glm::slerp(rb->_previousLocalRotation, n.LocalRotation(), along);
    _drawn.push_back({Ref<Node>(n), n.LocalPosition(), position, n.LocalRotation(), rotation});
    n.SetLocalPosition(position);
    n.SetLocalRotation(rotation);
    _drawn.back().drawnRotation = n.LocalRotation();
  }
}

void PhysicsWorld::RestoreSimulatedPoses() {
  // Children were placed after their parents; each is put back exactly as the step left it.
  for (auto it = _drawn.rbegin(); it != _drawn.rend(); ++it) {
    Node* n = it->node.Get();
    if (!n || n->LocalPosition() != it->drawnPosition || n->LocalRotation() != it->drawnRotation)
      continue;
    n->SetLocalPosition(it->simulatedPosition);
    n->RestoreLocalRotation(it->simulatedRotation);
  }
  _drawn.clear();
}

bool PhysicsWorld::PairQualifies(const Collider& a, const Collider& b) const {
  if (&a.GetNode() == &b.GetNode()) return false;
  if (!LayersCollide(a._layer, b._layer)) return false;
  const bool aMoves = a._attached || a.IsSelfMoving();
  const bool bMoves = b._attached || b.IsSelfMoving();
  return aMoves || bMoves;
}

void PhysicsWorld::UpdateTriggers() {
  _touching.clear();
  const auto keyLess = [](const Touch& t, const PairKey& k) { return t.key < k; };
  for (Collider* c : _colliders) {
    if (!c->_isTrigger || !c->_inWorld || !c->_object) continue;
    auto* ghost = btGhostObject::upcast(c->_object.get());
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
      btCollisionObject* o = ghost->getOverlappingObject(i);
      auto* other = static_cast<Collider*>(o->getUserPointer());
      if (!other || !other->_inWorld || !PairQualifies(*c, *other)) continue;
      const uint64_t ia = c->InstanceId(), ib = other->InstanceId();
      const PairKey key = ia < ib ? PairKey{ia, ib} : PairKey{ib, ia};
      // Only a pair of two triggers is seen from both sides; the first confirmed one counts.
      if (other->_isTrigger && std::any_of(_touching.begin(), _touching.end(),
                                           [&](const Touch& t) { return t.key == key; }))
        continue;
      OverlapCallback overlap;
      _world->contactPairTest(ghost, o, overlap);
      if (!overlap.hit) continue;
      _touching.push_back(ia < ib ? Touch{key, c, other} : Touch{key, other, c});
    }
  }
  std::sort(_touching.begin(), _touching.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  const auto touching = [&](const PairKey& key) {
    auto it = std::lower_bound(_touching.begin(), _touching.end(), key, keyLess);
    return it != _touching.end() && it->key == key;
  };

  _stepEvents.clear();
  for (const Touch& t : _touching) {
    if (_contacts.count(t.key)) continue;
    const uint64_t epoch = ++_epoch;
    _contacts.emplace(t.key, Contact{Ref<Collider>(t.a), Ref<Collider>(t.b), epoch});
    _stepEvents.push_back({true, Ref<Collider>(t.a), Ref<Collider>(t.b), t.key, epoch});
  }
  for (auto it = _contacts.begin(); it != _contacts.end();) {
    Collider* a = it->second.a.Get();
    Collider* b = it->second.b.Get();
    if (touching(it->first)) {
      ++it;
    } else if (a && b && (!a->_inWorld || !b->_inWorld)) {
      ++it;  // one side is switched off: frozen until it is back
    } else {
      if (a && b)
        _stepEvents.push_back({false, it->second.a, it->second.b, it->first, it->second.epoch});
      it = _contacts.erase(it);
    }
  }
  // Listeners may end pairs (LeaveAll reports with a list of its own), never step the world.
  Dispatch(_stepEvents);
  _stepEvents.clear();
}

void PhysicsWorld::LeaveAll(Collider& c) {
  std::vector<TriggerEvent> events;
  const uint64_t id = c.InstanceId();
  for (auto it = _contacts.begin(); it != _contacts.end();) {
    if (it->first.first == id || it->first.second == id) {
      events.push_back({false, it->second.a, it->second.b, it->first, it->second.epoch});
      it = _contacts.erase(it);
    } else {
      ++it;
    }
  }
  Dispatch(events);
}

void PhysicsWorld::ForgetContacts(const Collider& c) {
  const uint64_t id = c.InstanceId();
  std::erase_if(_contacts,
                [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
}

void PhysicsWorld::Dispatch(std::vector<TriggerEvent>& events) {
  for (auto& e : events) {
    if (e.enter) {
      // A listener may already have ended this pair (switched a node off, say).
      auto it = _contacts.find(e.key);
      if (it == _contacts.end() || it->second.epoch != e.epoch) continue;
    }
    if (Collider* a = e.a.Get(); a && e.b) Notify(*a, *e.b, e.enter);
    if (Collider* b = e.b.Get(); b && e.a) Notify(*b, *e.a, e.enter);
  }
}

void PhysicsWorld::Notify(Collider& self, Collider& other, bool enter) {
  Node& node = self.GetNode();
  if (!node.ActiveInHierarchy()) return;
  std::vector<Ref<Component>> listeners;
  for (auto& comp : node.Components())
    if (dynamic_cast<ITriggerListener*>(comp.get()) && !comp->IsDestroyRequested())
      listeners.emplace_back(comp.get());
  Ref<Collider> otherRef(other);
  for (auto& l : listeners) {
    Component* comp = l.Get();
    if (!comp || comp->IsDestroyRequested() || !otherRef || !comp->GetNode().ActiveInHierarchy())
      continue;
    auto* listener = dynamic_cast<ITriggerListener*>(comp);
    if (enter) {
      listener->OnTriggerEnter(other);
    } else {
      listener->OnTriggerExit(other);
    }
  }
}

// --- Queries ------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
  const float len = glm::length(direction);
  if (len < 1e-6f || maxDistance <= 0) return std::nullopt;
  const_cast<PhysicsWorld*>(this)->Flush();
  const glm::vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
  } cb(from, to);
  _world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit;
}

}  // namespace ph
