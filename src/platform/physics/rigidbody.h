#pragma once
// Rigidbody: makes its node a simulated body. Its shape is the first non-trigger Collider on
// the same node (none: a point mass that collides with nothing). Dynamic bodies move their
// node after each physics step; kinematic bodies follow their node and push dynamic ones.
// A node moved by game code, itself or with a parent, teleports its dynamic body there.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

class btRigidBody;
class btCollisionShape;

namespace ph {

class PhysicsWorld;
class Collider;

enum class ForceMode {
  Force,           // newtons, over the coming step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // at once, ignoring mass
};

namespace RigidbodyConstraints {
enum : uint32_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  // Linear and angular drag per second (0: none); a drag of d slows by e^-d each second.
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  uint32_t Constraints() const { return _constraints; }
  void SetConstraints(uint32_t constraints);
  // Simulated in its parent's space: the parent's motion carries the body as if fixed to it,
  // a change in the parent's speed throws it as inertia would, and forces and joints move it
  // against the parent. Gear carried by a character moved each frame needs it: he moves one
  // or two frames' worth between physics steps, and dragged through joints by that uneven
  // motion it would shake against him. The parent's speed is taken over the frame times its
  // poses come from, so it is even. A kinematic body set so is placed, not moved: its joints
  // and contacts feel none of its parent's speed.
  bool MovesWithParent() const { return _movesWithParent; }
  void SetMovesWithParent(bool moves) {
    _movesWithParent = moves;
    _parentSeenTime = -1;  // a parent seen long ago would throw it by all the time since
  }
  // Of a body that moves with its parent: how long, in seconds, a change in the parent's speed
  // takes to reach it (the time constant; 0, the default: at once). A jolt of the parent (a
  // ride's car turning onto the next piece of track) then throws the body as a push spread
  // over that time rather than as one blow, while a lasting change of speed still throws it
  // by all of that change.
  float ParentJoltTime() const { return _parentJoltTime; }
  void SetParentJoltTime(float seconds) { _parentJoltTime = seconds > 0 ? seconds : 0; }

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Radians per second.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  // Forces last until the next physics step has used them: add them every step to keep up
  // a continuous push.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose in the world (its node's, after the last step).
  glm::vec3 Position() const;
  bool IsSleeping() const;
  void WakeUp();
  bool IsInWorld() const { return _inWorld; }
  // Null until the first step after it was enabled.
  btRigidBody* Native() const { return _body.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsJoint;

  void ApplySettings();
  void Changed();

  PhysicsWorld* _world = nullptr;
  float _mass = 1;
  bool _isKinematic = false;
  bool _useGravity = true;
  float _drag = 0;
  float _angularDrag = 0.05f;
  uint32_t _constraints = RigidbodyConstraints::None;
  bool _movesWithParent = false;
  glm::vec3 _velocity{0};
  glm::vec3 _angularVelocity{0};
  bool _registered = false;
  bool _inWorld = false;
  uint64_t _registerOrder = 0;  // the world keeps its bodies in this order
  uint64_t _syncedVersion = 0;  // of a kinematic body: the node's transform version last set

  std::unique_ptr<btRigidBody> _body;
  std::unique_ptr<btCollisionShape> _emptyShape;
  Collider* _shapeCollider = nullptr;
  glm::vec3 _center{0};  // of the shape collider, node-local, at build time
  // The node's local pose as the last step left it; anything else is a teleport.
  glm::vec3 _writtenLocalPosition{0};
  glm::quat _writtenLocalRotation{1, 0, 0, 0};
  // Its world pose then: a parent moved since carries the body along.
  glm::vec3 _writtenPosition{0};
  glm::quat _writtenRotation{1, 0, 0, 0};
  // Of a body that moves with its parent: the parent as last seen, and the frame time of that
  // pose (negative: not seen yet).
  uint64_t _parentSeen = 0;
  glm::vec3 _parentSeenPosition{0};
  glm::vec3 _parentVelocity{0};  // as the body has felt it so far
  float _parentJoltTime = 0;
  // The local pose the step before last left (a dynamic body is drawn between it and the
  // last), and whether the body was simulated from it: not after a build or a teleport.
  glm::vec3 _previousLocalPosition{0};
  glm::quat _previousLocalRotation{1, 0, 0, 0};
  bool _hasPrevious = false;
  bool _simulatedSinceMoved = false;
  double _parentSeenTime = -1;
  int _depth = 0;
};

}  // namespace ph
