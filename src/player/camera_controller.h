#pragma once
// CameraController: on the camera rig. The rig glides after its target; the camera, a child
// of the rig, sits at its default offset times the zoom. Focus requests queue up and are shown
// one after another while the player's movement is off (park::ICameraController).

#include <deque>

#include <glm/glm.hpp>

#include "park/i_camera_controller.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace ph {
class Node;
}

namespace player {

class CameraController : public park::ICameraController {
 public:
  static constexpr float kMinZoom = 0.1f;
  static constexpr float kMaxZoom = 5.0f;
  static constexpr float kFocusMoveDuration = 1.0f;

  void ForceFollow() override;
  void FocusToTarget(const FocusInfo& focusInfo) override;
  void FocusToTarget(const glm::vec3& targetPos) override;
  void SetZoom(float zoom) override;

  float Zoom() const { return _zoom; }
  bool IsFocusing() const { return _isFocusing; }
  size_t PendingFocusCount() const { return _focusTargets.size(); }

  // Scene wiring. The camera's local position at the time it is set is the offset at zoom 1.
  void SetCamera(ph::Ref<ph::Node> camera);
  void SetTarget(ph::Ref<ph::Node> target) { _target = target; }
  ph::Node* Camera() const { return _camera.Get(); }
  ph::Node* Target() const { return _target.Get(); }
  const glm::vec3& DefaultOffset() const { return _defaultOffest; }

  float _movementSmooth = 4.0f;
  float _zoomSmooth = 2.0f;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  ph::Routine FocusRoutine();
  void EndFocus();

  ph::Ref<ph::Node> _camera;
  ph::Ref<ph::Node> _target;
  std::deque<FocusInfo> _focusTargets;
  glm::vec3 _defaultOffest{0.0f};
  float _zoom = 1.0f;
  bool _isFocusing = false;
  float _zoomBeforeFocus = 1.0f;
  ph::RoutineHandle _focusRoutine;
  ph::Tween _focusMove;
};

}  // namespace player
