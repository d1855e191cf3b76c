#pragma once
// SeparateTrigger: relays the enter and exit of its node's trigger volume, so a zone's logic
// may sit on another node than the volume (typically the volume is a child).

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/physics/trigger_listener.h"

namespace ph {
class Collider;
}

namespace park {

class SeparateTrigger : public ph::Component, public ph::ITriggerListener {
 public:
  // Called with the collider that entered or left.
  ph::Event<ph::Collider&>& TriggerEnter() { return _triggerEnter; }
  ph::Event<ph::Collider&>& TriggerExit() { return _triggerExit; }

  void OnTriggerEnter(ph::Collider& other) override;
  void OnTriggerExit(ph::Collider& other) override;

 private:
  ph::Event<ph::Collider&> _triggerEnter;
  ph::Event<ph::Collider&> _triggerExit;
};

}  // namespace park
