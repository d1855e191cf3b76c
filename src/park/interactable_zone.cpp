#include "park/interactable_zone.h"

#include "park/i_player.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"

namespace park {

void InteractableZone::SetTriggerZone(ph::Ref<SeparateTrigger> triggerZone) {
  _triggerZone = triggerZone;
  Subscribe();
}

void InteractableZone::Awake() {
  Subscribe();
}

void InteractableZone::Subscribe() {
  _enterToken.Unsubscribe();
  _exitToken.Unsubscribe();
  if (!_triggerZone) return;
  _enterToken = _triggerZone->TriggerEnter().Subscribe([this](ph::Collider& c) { OnEnter(c); });
  _exitToken = _triggerZone->TriggerExit().Subscribe([this](ph::Collider& c) { OnLeave(c); });
}

// Only the collider's own node counts: a visitor carried by the player has colliders below
// him and must not open the zone on his behalf.
void InteractableZone::OnEnter(ph::Collider& other) {
  if (IPlayer* player = other.GetNode().GetComponent<IPlayer>()) StartInteract(*player);
}

void InteractableZone::OnLeave(ph::Collider& other) {
  if (IPlayer* player = other.GetNode().GetComponent<IPlayer>()) StopInteract(*player);
}

ph::Node* InteractableZone::TriggerNode() const {
  return _triggerZone ? &_triggerZone->GetNode() : nullptr;
}

}  // namespace park
