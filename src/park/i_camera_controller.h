#pragma once
// ICameraController: what the park asks of the camera (player::CameraController implements it,
// LevelManager::Instance()->CameraController() hands it out): follow the player at once, show a
// point of the park for a while, zoom.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace park {

class ICameraController : public ph::Component {
 public:
  struct FocusInfo {
    FocusInfo(const glm::vec3& targetPos, float zoom, float duration)
        : TargetPos(targetPos), Zoom(zoom), Duration(duration) {}
    glm::vec3 TargetPos;
    float Zoom;
    // How long the view stays once it has arrived (the glide itself takes 1 s).
    float Duration;
  };

  // Puts the rig on the target at once (nothing without a target).
  virtual void ForceFollow() = 0;
  virtual void FocusToTarget(const FocusInfo& focusInfo) = 0;
  // Zoom 0.7, held 1.5 s.
  virtual void FocusToTarget(const glm::vec3& targetPos) = 0;
  // Ignored while a focus runs.
  virtual void SetZoom(float zoom) = 0;
};

}  // namespace park
