#pragma once
// IPlayer: what the park needs of the player character (player::Player implements it): his
// movement, his crowd and his carried stack. Zones recognise the player by this component.

#include "platform/core/component.h"

namespace park {

class MovementInfo;
class Inventory;
class Crowd;

class IPlayer : public ph::Component {
 public:
  virtual park::MovementInfo* MovementInfo() const = 0;
  virtual park::Inventory* Inventory() const = 0;
  virtual park::Crowd* Crowd() const = 0;
};

}  // namespace park
