/*
 * Turns the player's distance from the zone's centre into a camera zoom, set once a frame by a
 * routine that StartInteract begins and StopInteract ends. Leaving the zone puts the zoom back to
 * 1. The camera is fetched through the level manager at each use and may be absent.
 */
#include "player/camera_zoom_trigger.h"

#include <algorithm>

#include "park/level_manager.h"
#include "platform/core/node.h"
#include "platform/physics/sphere_collider.h"
#include "player/camera_controller.h"
#include "player/player.h"

namespace player {

namespace {
park::ICameraController* HubCamera() {
  park::LevelManager* hub = park::LevelManager::Instance();
  return hub ? hub->CameraController() : nullptr;
}
}  // namespace

float CameraZoomTrigger::ZoomAt(float distance, float radius, float maxZoom,
                                float offsetForMaxZoom) {
  // With radius 10, offset 3 and maximum 2, a distance of 6.5 gives a = 0.5 and zoom 1.5. An
  // offset equal to the radius would divide by zero, so that case yields the maximum at every
  // distance.
  const float a =
      offsetForMaxZoom == radius
          ? 0.0f
          : std::clamp((distance - offsetForMaxZoom) / (radius - offsetForMaxZoom), 0.0f, 1.0f);
  return (maxZoom - 1.0f) * std::clamp(1.0f - a, 0.0f, 1.0f) + 1.0f;
}

void CameraZoomTrigger::Awake() {
  InteractableZone::Awake();
  _sphereCollider = GetNode().GetComponent<ph::SphereCollider>();
}

float CameraZoomTrigger::Radius() const {
  if (!_sphereCollider) return 0.0f;
  return _sphereCollider->WorldRadius();
}

glm::vec3 CameraZoomTrigger::Centre() const {
  return _sphereCollider ? _sphereCollider->WorldCenter() : GetNode().Position();
}

void CameraZoomTrigger::StartInteract(park::IPlayer& player) {
  // Ends a routine still running from an earlier start, so two never set the zoom side by side.
  StopRoutine(_zoomRoutine);
  _zoomRoutine = StartRoutine(ZoomRoutine(ph::Ref<park::IPlayer>(player)));
}

void CameraZoomTrigger::StopInteract(park::IPlayer&) {
  StopAllRoutines();
  if (park::ICameraController* camera = HubCamera()) camera->SetZoom(1.0f);
}

ph::Routine CameraZoomTrigger::ZoomRoutine(ph::Ref<park::IPlayer> player) {
  while (player) {
    if (!_sphereCollider) _sphereCollider = GetNode().GetComponent<ph::SphereCollider>();
    const float d = glm::distance(player->GetNode().Position(), Centre());
    if (park::ICameraController* camera = HubCamera())
      camera->SetZoom(ZoomAt(d, Radius(), _maxZoom, _distanceOffsetForMaxZoom));
    co_await ph::NextFrame();
  }
}

}  // namespace player
