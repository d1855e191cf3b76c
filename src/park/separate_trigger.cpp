/*
 * Re-raises its node's trigger callbacks as events, handing on the same collider.
 */
#include "park/separate_trigger.h"

namespace park {

void SeparateTrigger::OnTriggerEnter(ph::Collider& other) {
  _triggerEnter.Raise(other);
}

void SeparateTrigger::OnTriggerExit(ph::Collider& other) {
  _triggerExit.Raise(other);
}

}  // namespace park
