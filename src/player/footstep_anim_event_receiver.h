#pragma once
// FootstepAnimEventReceiver: sits on the animator's node and turns each footstep of the walk
// into a footstep sound.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace player {

class FootstepAnimEventReceiver : public ph::Component {
 public:
  // Called at each footstep of the walk animation.
  void Footstep();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Bind();
  ph::Subscription _animationEventToken;
};

}  // namespace player
