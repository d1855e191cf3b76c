#pragma once
// CharacterAnimatorController: feeds the animator the walk strength ("MoveState") and the
// carrying pose ("Carrying", on while the stack holds anyone).

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Animator;
}

namespace park {
class MovementInfo;
class Inventory;
}  // namespace park

namespace player {

class CharacterAnimatorController : public ph::Component {
 public:
  void UpdateCarryingState();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Bind();

  ph::Ref<park::MovementInfo> _movementInfo;
  ph::Ref<park::Inventory> _inventory;
  ph::Ref<ph::Animator> _animator;
  ph::Subscription _countChangedToken;
};

}  // namespace player
