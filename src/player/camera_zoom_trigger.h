#pragma once
// CameraZoomTrigger: a zone that zooms the view out while the player walks towards its
// centre: the maximum within `_distanceOffsetForMaxZoom`, back to 1 at the sphere's radius.

#include <glm/glm.hpp>

#include "park/interactable_zone.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class SphereCollider;
}

namespace park {

class CameraZoomTrigger : public InteractableZone {
 public:
  float _maxZoom = 2.0f;
  float _distanceOffsetForMaxZoom = 3.0f;

  // The zoom for a player `distance` from the centre of a sphere of `radius`.
  static float ZoomAt(float distance, float radius, float maxZoom, float offsetForMaxZoom);

 protected:
  void Awake() override;
  void StartInteract(Player& player) override;
  void StopInteract(Player& player) override;

 private:
  ph::Routine ZoomRoutine(ph::Ref<Player> player);
  float Radius() const;
  glm::vec3 Centre() const;

  ph::Ref<ph::SphereCollider> _sphereCollider;
  ph::RoutineHandle _zoomRoutine;
};

}  // namespace park
