#pragma once
// Collider: the shape of a node for physics. Without a Rigidbody on its node it is static (it
// still follows its node if the node is moved); with one it is that body's shape. A trigger
// collider never pushes anything: it is a volume that reports who is inside (see
// physics_world.h for the rules).
//
// Switching the component off (SetEnabled(false)) removes it from the world and freezes its
// trigger pairs; deactivating its node or destroying it counts as leaving.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"

class btCollisionShape;
class btCollisionObject;

namespace ph {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool isTrigger);
  // Offset of the shape from the node's origin, in the node's local space.
  const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& center);
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  // The Rigidbody this collider is the shape of, if any.
  Rigidbody* AttachedRigidbody() const;
  // In the world right now (switched on, node active, built).
  bool IsInWorld() const { return _inWorld; }
  // World position of the shape's centre.
  glm::vec3 WorldCenter() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The Bullet shape at the node's world scale.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;
  // Kinematic stand-in for colliders that move themselves (character controller).
  virtual bool IsSelfMoving() const { return false; }
  // Shape parameters changed: rebuild at the next step.
  void ShapeChanged();
  PhysicsWorld* World() const { return _world; }
  btCollisionObject* OwnObject() const { return _object.get(); }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  PhysicsWorld* _world = nullptr;
  bool _isTrigger = false;
  glm::vec3 _center{0};
  int _layer = 0;
  bool _registered = false;
  bool _inWorld = false;
  uint64_t _registerOrder = 0;  // the world keeps its colliders in this order
  uint64_t _syncedVersion = 0;  // the node's transform version last given to Bullet

  Rigidbody* _attached = nullptr;  // the Rigidbody on its node when built
  std::unique_ptr<btCollisionShape> _shape;
  glm::vec3 _builtScale{1};
  // Set when the collider stands alone (static, trigger, character); a body's shape has none.
  std::unique_ptr<btCollisionObject> _object;
};

}  // namespace ph
