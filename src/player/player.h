#pragma once
// Player: the handle through which the park reaches the character: its movement, its crowd
// and its carried stack. Zones recognise the player by this component.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace park {

class MovementInfo;
class Inventory;
class Crowd;

class Player : public ph::Component {
 public:
  // Components of the same node, found at creation (and looked up again if they came later).
  park::MovementInfo* MovementInfo() const;
  park::Inventory* Inventory() const;
  park::Crowd* Crowd() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FindComponents() const;

  mutable ph::Ref<park::MovementInfo> _movementInfo;
  mutable ph::Ref<park::Inventory> _inventory;
  mutable ph::Ref<park::Crowd> _crowd;
};

}  // namespace park
