#pragma once
// PhysicsJoint: ties the Rigidbody on its node to a connected Rigidbody (or to the world when none)
// at an anchor. The rest pose is the pose of the two bodies when the joint is first made;
// bodies that are rebuilt (switched kinematic and back) keep it. Jointed bodies do not
// collide with each other.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace ph {

class PhysicsWorld;
class Rigidbody;

class PhysicsJoint : public Component {
 public:
  PhysicsJoint();
  ~PhysicsJoint() override;

  Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  // Where the joint sits, in this node's local space.
  const glm::vec3& Anchor() const { return _anchor; }
  void SetAnchor(const glm::vec3& anchor);
  // Made and in the world (both bodies are).
  bool IsActive() const { return _constraint != nullptr; }
  // After every step, a dynamic body whose anchor has drifted further than this from its
  // partner's is moved back onto it (0: never). Bullet's joints hold at the speed of a walk
  // but give by a frame's travel or more when their partner is moved fast by game code (a
  // hop at tens of metres a second); a limb must not be seen off its socket.
  float ProjectionDistance() const { return _projectionDistance; }
  void SetProjectionDistance(float metres) { _projectionDistance = metres; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // frameA and frameB: the joint's frame in each body's space (x: the joint's main axis).
  virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b,
                                                  const btTransform& frameA,
                                                  const btTransform& frameB) = 0;
  // The joint's main axis in this node's space (hinge axis, twist axis).
  virtual glm::vec3 MainAxis() const { return {1, 0, 0}; }
  // Settings changed: remake at the next step.
  void Changed();
  btTypedConstraint* NativeConstraint() const { return _constraint.get(); }

 private:
  friend class PhysicsWorld;

  Rigidbody* OwnBody() const;
  bool TryBuild(PhysicsWorld& world, btRigidBody& fixedBody);
  void Remove();
  // The projection above; called between the step and the write back to the nodes.
  void Project();

  PhysicsWorld* _world = nullptr;
  Ref<Rigidbody> _connectedBody;
  mutable Ref<Rigidbody> _ownBody;  // the node's first body, once found
  bool _wantsConnected = false;
  glm::vec3 _anchor{0};
  float _projectionDistance = 0;
  bool _registered = false;
  bool _haveFrames = false;
  struct Frames;
  std::unique_ptr<Frames> _frames;
  std::unique_ptr<btTypedConstraint> _constraint;
  btRigidBody* _bodyA = nullptr;
  btRigidBody* _bodyB = nullptr;
};

// Turns about one axis, optionally within limits (degrees from the rest pose).
class HingeJoint : public PhysicsJoint {
 public:
  const glm::vec3& Axis() const { return _axis; }
  void SetAxis(const glm::vec3& axis);
  void SetLimits(float minDegrees, float maxDegrees);
  bool UseLimits() const { return _useLimits; }
  float Angle() const;  // degrees from the rest pose

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                          const btTransform& fb) override;
  glm::vec3 MainAxis() const override { return _axis; }

 private:
  glm::vec3 _axis{1, 0, 0};
  bool _useLimits = false;
  float _min = 0, _max = 0;
};

// A ball joint with a cone of swing around the twist axis and a limited twist: the joint of
// a limb.
class ConeTwistJoint : public PhysicsJoint {
 public:
  const glm::vec3& TwistAxis() const { return _twistAxis; }
  void SetTwistAxis(const glm::vec3& axis);
  // Degrees either side of the rest pose.
  void SetLimits(float swing1, float swing2, float twist);

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                          const btTransform& fb) override;
  glm::vec3 MainAxis() const override { return _twistAxis; }

 private:
  glm::vec3 _twistAxis{0, -1, 0};
  float _swing1 = 45, _swing2 = 45, _twist = 30;
};

// Holds the anchor in place and lets the bodies bend against an angular spring that pulls
// them back to the rest pose: a jointed stack that leans when pushed and springs back.
class SpringJoint : public PhysicsJoint {
 public:
  float Stiffness() const { return _stiffness; }
  void SetStiffness(float stiffness);
  float Damping() const { return _damping; }
  void SetDamping(float damping);
  // The bend allowed either way on each axis, degrees.
  float Limit() const { return _limit; }
  void SetLimit(float degrees);

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                          const btTransform& fb) override;

 private:
  float _stiffness = 200;
  float _damping = 5;
  float _limit = 45;
};

}  // namespace ph
