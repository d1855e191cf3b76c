#pragma once
// PhysicsWorld: the engine system that runs Bullet at the engine's fixed step (Physics phase).
//
// One physics step, in this order:
//   1. bodies and colliders that changed are (re)built; scale changes rebuild shapes
//   2. node -> Bullet: static colliders, triggers, kinematic bodies and character controllers
//      take their node's pose; a dynamic body whose node was moved by game code is teleported
//   3. Bullet steps by the fixed step
//   4. Bullet -> node: dynamic bodies write their pose back, parents before children
//   5. triggers: enter and exit are decided and then reported to ITriggerListener components
//
// Trigger rules:
//   - A pair is reported when one side is a trigger and at least one side moves: it carries
//     a Rigidbody (kinematic counts) or is a CharacterController. Two static colliders never
//     report, as nothing could change between them.
//   - The broadphase (through the ghost objects) only names candidates whose boxes overlap;
//     each candidate is confirmed with a contact test, so a box that merely grazes another's
//     bounding box does not count.
//   - A collider that is switched off (its component disabled) freezes its pairs: no exit is
//     reported while it is off; when it is switched on again the next step reports only what
//     changed meanwhile (still inside: nothing; gone: one exit; newly inside: one enter). The
//     player's collider goes off while the camera shows something else and must not enter
//     the zone he stands in a second time.
//   - A collider whose node is deactivated, or that is destroyed, leaves at once: exits are
//     reported inside that call (its frozen pairs included when destroyed), so zones never
//     keep a visitor that is gone.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btCollisionObject;
class btCollisionShape;

namespace ph {

class Collider;
class Rigidbody;
class PhysicsJoint;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kLayerCount = 15;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  static PhysicsWorld& Of(Engine& engine) { return engine.System<PhysicsWorld>(); }

  glm::vec3 Gravity() const { return _gravity; }
  void SetGravity(const glm::vec3& g);
  // The park is flat: an endless static ground at y = 0, on unless switched off.
  bool GroundEnabled() const { return _groundEnabled; }
  void SetGroundEnabled(bool enabled);
  // Which layers touch (physically and as triggers). All pairs collide by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // One step of `dt` seconds (the Physics hook passes the fixed step).
  void Step(float dt);
  // Builds what changed since the last step; queries call it themselves.
  void Flush();

  // Nearest non-trigger collider along the ray (direction need not be normalised).
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance) const;

  size_t RigidbodyCount() const { return _bodies.size(); }
  size_t ColliderCount() const { return _colliders.size(); }
  // Pairs currently inside one another (frozen ones included).
  size_t TriggerContactCount() const { return _contacts.size(); }
  uint64_t StepCount() const { return _stepCount; }

  btDiscreteDynamicsWorld& Native() { return *_world; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class PhysicsJoint;
  friend class CharacterController;

  struct Contact {
    Ref<Collider> a, b;
    uint64_t epoch;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct TriggerEvent {
    bool enter;
    Ref<Collider> a, b;
    PairKey key;
    uint64_t epoch;
  };

  // Registration (components call these from their lifecycle).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  // A collider deleted outright (engine teardown): let go without reporting anything.
  void Drop(Collider& c);
  void Register(PhysicsJoint& j);
  void Unregister(PhysicsJoint& j);
  // Removes everything Bullet holds for the node now and rebuilds it at the next Flush.
  void Invalidate(Node& node);
  void MarkJointsPending() { _jointsPending = true; }
  // Exits for every pair that holds `c` (frozen ones included), reported now.
  void LeaveAll(Collider& c);
  // Forgets the pairs of `c` without reporting (the collider is being deleted outright).
  void ForgetContacts(const Collider& c);

  // The node's registered bodies and colliders into _nodeBodies and _nodeColliders, in the
  // order they registered (the order of _bodies and _colliders, which Bullet's order follows).
  void GatherOnNode(Node& node);
  void TearDown(Node& node);
  void Build(Node& node);
  void RemoveJointsOf(Rigidbody& rb);
  void SyncToBullet();
  // A body that moves with its parent takes the change in the parent's speed as inertia.
  void FeelParentSpeed(Rigidbody& rb);
  void SyncFromBullet();
  // Draws each dynamic body between its last two steps, so that a body moved at 50 Hz moves
  // every frame at 60 Hz instead of standing still one frame in six. Only for the frame's
  // drawing: the simulated poses are put back before anything else reads them.
  void PlaceDrawnPoses();
  void RestoreSimulatedPoses();
  void UpdateTriggers();
  void Dispatch(std::vector<TriggerEvent>& events);
  static void Notify(Collider& self, Collider& other, bool enter);
  bool PairQualifies(const Collider& a, const Collider& b) const;
  int GroupOf(int layer) const { return 1 << layer; }
  int MaskOf(int layer) const;
  void RefreshGround();

  Engine& _engine;
  Engine::HookId _hook = 0;
  Engine::HookId _drawHook = 0;
  Engine::HookId _restoreHook = 0;
  glm::vec3 _gravity{0, -9.81f, 0};
  bool _groundEnabled = true;
  uint16_t _layerMasks[kLayerCount];

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<btGhostPairCallback> _ghostCallback;
  std::unique_ptr<btCollisionShape> _groundShape;
  std::unique_ptr<btCollisionObject> _ground;

  std::vector<Collider*> _colliders;
  std::vector<Rigidbody*> _bodies;
  std::vector<PhysicsJoint*> _joints;
  std::vector<Ref<Node>> _dirty;
  std::unordered_set<uint64_t> _dirtyIds;  // instance ids of the nodes in _dirty
  uint64_t _registerCount = 0;
  bool _jointsPending = false;
  std::map<PairKey, Contact> _contacts;
  uint64_t _epoch = 0;
  uint64_t _stepCount = 0;

  // Kept from step to step so that a step allocates nothing.
  struct Touch {
    PairKey key;
    Collider* a;
    Collider* b;
  };
  std::vector<Touch> _touching;
  std::vector<TriggerEvent> _stepEvents;
  std::vector<Rigidbody*> _moving;
  std::vector<Rigidbody*> _nodeBodies;
  std::vector<Collider*> _nodeColliders;
  struct DrawnPose {
    Ref<Node> node;
    glm::vec3 simulatedPosition, drawnPosition;
    glm::quat simulatedRotation, drawnRotation;
  };
  std::vector<DrawnPose> _drawn;
};

}  // namespace ph
