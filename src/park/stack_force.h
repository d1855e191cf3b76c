#pragma once
// StackForce: makes the carried stack lean back while the player walks, by pushing its
// jointed bodies against the walking direction every physics step.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Rigidbody;
}

namespace park {

class IPlayer;

class StackForce : public ph::Component {
 public:
  void SetPlayer(ph::Ref<IPlayer> player) { _player = player; }
  void SetBodies(std::vector<ph::Ref<ph::Rigidbody>> rbs) { _rbs = std::move(rbs); }
  void SetForce(float force) { _force = force; }
  float Force() const { return _force; }

 protected:
  void FixedUpdate() override;

 private:
  ph::Ref<IPlayer> _player;
  std::vector<ph::Ref<ph::Rigidbody>> _rbs;
  float _force = 5.0f;
};

}  // namespace park
