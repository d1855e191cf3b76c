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

namespace player {

class CameraZoomTrigger : public park::InteractableZone {
 public:
  float _maxZoom = 2.0f;
  float _distanceOffsetForMaxZoom = 3.0f;

  // The zoom for a player `distance` from the centre of a sphere of `radius`.
  static float ZoomAt(float distance, float radius, float maxZoom, float offsetForMaxZoom);

 protected:
  void Awake() override;
  void StartInteract(park::IPlayer& player) override;
  void StopInteract(park::IPlayer& player) override;

 private:
  ph::Routine ZoomRoutine(ph::Ref<park::IPlayer> player);
  float Radius() const;
  glm::vec3 Centre() const;

  ph::Ref<ph::SphereCollider> _sphereCollider;
  ph::RoutineHandle _zoomRoutine;
};

}  // namespace player
