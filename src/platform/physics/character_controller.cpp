/*
 * Moves an upright capsule by sweeping it through the physics world instead of applying forces.
 * Move flushes the world, lets Slide carry the horizontal part of the step along blocking
 * surfaces, adds the vertical part, holds the capsule at the ground plane and has Depenetrate push
 * it out of remaining overlaps. Both helpers query Bullet through callbacks that share the Blocks
 * filter. The final centre then goes to the node and to the Bullet object.
 */
#include "platform/physics/character_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/node.h"
#include "platform/physics/bt_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace ph {

// Half the default height of 2, which puts the feet at the node's origin.
CharacterController::CharacterController() {
  SetCenter({0, 1, 0});
}
CharacterController::~CharacterController() = default;

using detail::ToBt;
using detail::ToGlm;

namespace {

// Only what stands still or is moved by code stops the character: dynamic bodies (the
// visitors' limbs, what he carries) are pushed instead, and his own children never count.
bool Blocks(const btCollisionObject* obj, const CharacterController& self) {
  auto* c = static_cast<const Collider*>(obj->getUserPointer());
  if (!c || c == &self || c->IsTrigger()) return false;
  if (const Rigidbody* rb = c->AttachedRigidbody(); rb && !rb->IsKinematic()) return false;
  return !c->GetNode().IsChildOf(self.GetNode()) && &c->GetNode() != &self.GetNode();
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  // Needs two different points, or the direction cannot be normalized; Slide stops before sweeping
  // less than 1e-6.
  SweepCallback(const CharacterController& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // The dot product below needs a world normal, so one given in the hit object's space is turned
    // by that object's basis first.
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Touching a wall while moving along it or away from it is no hit.
    if (n.dot(dir) > -1e-3f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const CharacterController& self;
  btVector3 dir;
};

// Keeps the deepest horizontal push among the contacts; Depenetrate applies it and asks again.
struct PushOutCallback : btCollisionWorld::ContactResultCallback {
  PushOutCallback(const CharacterController& self, const btCollisionObject* me)
      : self(self), me(me) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() >= 0) return 0;
    // The normal points from the second object to the first.
    btVector3 n = cp.m_normalWorldOnB;
    // Bullet may report the pair in either order; the push must point towards the character.
    if (a->getCollisionObject() != me) n = -n;
    // Overlap with a purely vertical normal gives no push, so this step cannot lift or sink the
    // capsule.
    n.setY(0);
    if (n.length2() < 1e-8f) return 0;
    const btVector3 p = n.normalized() * -cp.getDistance();
    if (p.length2() > push.length2()) push = p;
    return 0;
  }
  const CharacterController& self;
  const btCollisionObject* me;
  btVector3 push{0, 0, 0};
};

}  // namespace

void CharacterController::SetRadius(float radius) {
  _radius = std::max(0.01f, radius);
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  _height = std::max(0.0f, height);
  SetCenter({0, _height / 2, 0});
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const glm::vec3& scale) const {
  const float r = _radius * std::max(scale.x, scale.z);
  const float h = std::max(_height * scale.y, 2 * r);
  return std::make_unique<btCapsuleShape>(r, h - 2 * r);
}

uint32_t CharacterController::Move(const glm::vec3& displacement) {
  PhysicsWorld* world = World();
  if (!world) return CollisionFlags::None;
  world->Flush();
  if (!IsInWorld() || !OwnObject()) return CollisionFlags::None;
  Node& node = GetNode();
  const glm::vec3 start = node.Position();
  const glm::vec3 offset = WorldCenter() - start;
  auto* capsule = static_cast<btCapsuleShape*>(OwnObject()->getCollisionShape());
  // From the centre to the feet: half the straight part plus one round end, 0.5 + 0.5 = 1 at the
  // default size and scale 1.
  const float halfHeight = capsule->getHalfHeight() + capsule->getRadius();

  uint32_t flags = CollisionFlags::None;
  glm::vec3 center = start + offset;
  center = Slide(center, glm::vec3(displacement.x, 0, displacement.z), flags);
  center.y += displacement.y;
  // The small tolerance keeps a standing capsule grounded despite rounding. With half height 1, a
  // centre lowered to 0.95 goes back to 1 and reports Below.
  if (world->GroundEnabled() && center.y - halfHeight <= 1e-5f) {
    center.y = halfHeight;
    flags |= CollisionFlags::Below;
  }
  center = Depenetrate(center);

  node.SetPosition(center - offset);
  // Depenetrate can end with its last push not yet given to the object, so the final centre is set
  // here.
  OwnObject()->setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
  _grounded = (flags & CollisionFlags::Below) != 0;
  const float dt = Time::DeltaTime();
  // Uses the distance really covered, so a blocked step counts as slower; a zero frame time gives
  // zero instead of a division by it.
  _velocity = dt > 0 ? (node.Position() - start) / dt : glm::vec3(0);
  return flags;
}

glm::vec3 CharacterController::Slide(glm::vec3 pos, glm::vec3 motion, uint32_t& flags) {
  auto* shape = static_cast<btConvexShape*>(OwnObject()->getCollisionShape());
  btDiscreteDynamicsWorld& bt = World()->Native();
  // A query carries its own filter, so it takes over the group and mask of the character's object.
  const int group = OwnObject()->getBroadphaseHandle()->m_collisionFilterGroup;
  const int mask = OwnObject()->getBroadphaseHandle()->m_collisionFilterMask;
  // A few bounces cover a corner: first wall, then the one it slides into.
  for (int i = 0; i < 4; ++i) {
    const float len = glm::length(motion);
    if (len < 1e-6f) break;
    const glm::vec3 dir = motion / len;
    const btTransform from = ToBt(pos, glm::quat(1, 0, 0, 0));
    const btTransform to = ToBt(pos + motion, glm::quat(1, 0, 0, 0));
    SweepCallback cb(*this, from.getOrigin(), to.getOrigin());
    cb.m_collisionFilterGroup = group;
    cb.m_collisionFilterMask = mask;
    bt.convexSweepTest(shape, from, to, cb);
    if (!cb.hasHit()) {
      pos += motion;
      break;
    }
    flags |= CollisionFlags::Sides;
    // Stops short by the skin: a hit at half of a 1 unit step advances 0.48. A wall nearer than
    // the skin gives 0, not a step back.
    const float advance = std::max(0.0f, cb.m_closestHitFraction * len - _skinWidth);
    pos += dir * advance;
    glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
    n.y = 0;
    if (glm::length(n) < 1e-4f) break;
    n = glm::normalize(n);
    motion -= dir * advance;
    // Drops the part of the remaining motion that runs into the wall. With 0.52 left along (0.6,
    // 0, 0.8) and normal (-1, 0, 0), (0.312, 0, 0.416) becomes (0, 0, 0.416) for the next sweep.
    motion -= n * glm::dot(motion, n);
  }
  return pos;
}

glm::vec3 CharacterController::Depenetrate(glm::vec3 center) {
  btCollisionObject* me = OwnObject();
  // Leaving one overlap can cause another, so each round tests again from the new centre, four
  // times at most.
  for (int i = 0; i < 4; ++i) {
    me->setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
    PushOutCallback cb(*this, me);
    cb.m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
    cb.m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    World()->Native().contactTest(me, cb);
    if (cb.push.length2() < 1e-10f) break;
    // Half a skin extra leaves a gap: an overlap of 0.1 moves the centre by 0.11. The check above
    // keeps a zero push from being normalized.
    center += ToGlm(cb.push) + glm::normalize(ToGlm(cb.push)) * (_skinWidth * 0.5f);
  }
  return center;
}

}  // namespace ph
