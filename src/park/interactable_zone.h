#pragma once
// InteractableZone: the base of every place where the player acts by standing in it (queues,
// money piles, upgrade stations, buying zones, zoom areas). It listens to its trigger volume
// and hands the player to StartInteract / StopInteract; other colliders are ignored. It keeps
// no record of who is inside: each enter and exit is handled as it comes.

#include "park/separate_trigger.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Collider;
class Node;
}  // namespace ph

namespace park {

class IPlayer;

class InteractableZone : public ph::Component {
 public:
  // The zone's trigger volume (set by the scene). Setting it after creation subscribes at
  // once, so a zone can be wired up after AddComponent.
  void SetTriggerZone(ph::Ref<SeparateTrigger> triggerZone);
  // Where the player stands to act here: the trigger volume's node (null before wiring).
  ph::Node* TriggerNode() const;

 protected:
  // Subclasses that extend the set-up call this first.
  void Awake() override;
  virtual void StartInteract(IPlayer& player) = 0;
  virtual void StopInteract(IPlayer& player) = 0;

  ph::Ref<SeparateTrigger> _triggerZone;

 private:
  void Subscribe();
  void OnEnter(ph::Collider& other);
  void OnLeave(ph::Collider& other);

  ph::Subscription _enterToken;
  ph::Subscription _exitToken;
};

}  // namespace park
