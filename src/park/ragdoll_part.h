#pragma once
// RagdollPart: one limb segment of a visitor. Enabled, physics swings it (body dynamic,
// collider on); disabled, it is kinematic and follows the animation.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Rigidbody;
class Collider;
}  // namespace ph

namespace park {

class RagdollPart : public ph::Component {
 public:
  bool Active() const { return _active; }
  void Enable();
  void Disable();
  // Takes the disabled part's body out of the simulation altogether, or puts it back. An
  // animated visitor's bodies do nothing but cost a step, and most visitors are animated.
  void SetInWorld(bool inWorld);

  ph::Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }
  ph::Collider* GetCollider() const { return _collider.Get(); }

 protected:
  void Awake() override;

 private:
  bool _active = false;
  ph::Ref<ph::Rigidbody> _rigidbody;
  ph::Ref<ph::Collider> _collider;
};

}  // namespace park
