#pragma once
// CameraController: on the camera rig. The rig glides after its target; the camera, a child
// of the rig, sits at its default offset times the zoom. Focus requests queue up and are shown
// one after another while the player's movement is off.

#include <deque>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace ph {
class Node;
}

namespace park {

class CameraController : public ph::Component {
 public:
  struct FocusInfo {
    FocusInfo(const glm::vec3& targetPos, float zoom, float duration)
        : TargetPos(targetPos), Zoom(zoom), Duration(duration) {}
    glm::vec3 TargetPos;
    float Zoom;
    // How long the view stays once it has arrived (the glide itself takes 1 s).
    float Duration;
  };

  static constexpr float kMinZoom = 0.1f;
  static constexpr float kMaxZoom = 5.0f;
  static constexpr float kFocusMoveDuration = 1.0f;

  // Puts the rig on the target at once (nothing without a target).
  void ForceFollow();
  void FocusToTarget(const FocusInfo& focusInfo);
  // Zoom 0.7, held 1.5 s.
  void FocusToTarget(const glm::vec3& targetPos);
  // Ignored while a focus runs.
  void SetZoom(float zoom);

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

}  // namespace park
