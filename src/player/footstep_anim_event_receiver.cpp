/*
 * Subscribes to the events of the animator on the same node and plays a sound for each one named
 * kFootstep. Awake binds if the animator is already there; Start binds only while the token is
 * unsubscribed, so one step is not heard twice.
 */
#include "player/footstep_anim_event_receiver.h"

#include "framework/audio/sfx_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/node.h"

namespace player {

void FootstepAnimEventReceiver::Awake() {
  Bind();
}

// The animator may be added after this receiver; Start tries again.
void FootstepAnimEventReceiver::Start() {
  if (!_animationEventToken.IsSubscribed()) Bind();
}

void FootstepAnimEventReceiver::Bind() {
  if (auto* animator = GetNode().GetComponent<ph::Animator>()) {
    _animationEventToken =
        animator->OnAnimationEvent().Subscribe([this](const ph::AnimationEvent& e) {
          if (e.name == ph::Animator::kFootstep) Footstep();
        });
  }
}

void FootstepAnimEventReceiver::Footstep() {
  basalt::SfxManager::Instance().Play(basalt::SfxType::Footstep);
}

}  // namespace player
