/*
 * Moves the camera rig after its target and eases the camera towards its zoomed offset in
 * LateUpdate. Focus requests enter a queue that one routine drains, tweening the rig to each
 * point; meanwhile `_isFocusing` holds off both following and SetZoom. Either way a focus
 * finishes, by an empty queue or by disabling, EndFocus restores the zoom and the player's
 * movement.
 */
#include "player/camera_controller.h"

#include <algorithm>

#include "park/i_player.h"
#include "park/level_manager.h"
#include "park/movement_info.h"
#include "platform/core/clock.h"
#include "platform/core/node.h"
#include "platform/tween/tweens.h"

namespace player {

namespace {
// Looked up anew on each call; null without a hub or player, so callers must test it.
park::MovementInfo* PlayerMovement() {
  park::LevelManager* hub = park::LevelManager::Instance();
  park::IPlayer* player = hub ? hub->Player() : nullptr;
  return player ? player->MovementInfo() : nullptr;
}
}  // namespace

void CameraController::Awake() {
  if (_camera) _defaultOffest = _camera->LocalPosition();
}

void CameraController::SetCamera(ph::Ref<ph::Node> camera) {
  _camera = camera;
  if (_camera) _defaultOffest = _camera->LocalPosition();
}

void CameraController::Start() {
  ForceFollow();
}

void CameraController::ForceFollow() {
  if (!_target) return;
  GetNode().SetPosition(_target->Position());
}

void CameraController::FocusToTarget(const FocusInfo& focusInfo) {
  _focusTargets.push_back(focusInfo);
  if (!_isFocusing) _focusRoutine = StartRoutine(FocusRoutine());
}

void CameraController::FocusToTarget(const glm::vec3& targetPos) {
  FocusToTarget(FocusInfo(targetPos, 0.7f, 1.5f));
}

void CameraController::SetZoom(float zoom) {
  // The request is dropped, not deferred: the zoom from before the focus comes back afterwards.
  if (_isFocusing) return;
  _zoom = zoom;
}

// After movement and tweens, so the rig follows where the player stands this frame.
void CameraController::LateUpdate() {
  const float dt = ph::Time::DeltaTime();
  _zoom = std::clamp(_zoom, kMinZoom, kMaxZoom);
  if (_camera) {
    // The clamp stops a long frame from overshooting. At smoothing 2, a step of 0.1 s covers 0.2
    // of the gap, and 0.5 s or more lands on the goal.
    const float t = std::clamp(_zoomSmooth * dt, 0.0f, 1.0f);
    const glm::vec3 current = _camera->LocalPosition();
    _camera->SetLocalPosition(current + (_defaultOffest * _zoom - current) * t);
  }
  if (!_isFocusing && _target) {
    const float s = std::clamp(_movementSmooth * dt, 0.0f, 1.0f);
    const glm::vec3 current = GetNode().Position();
    GetNode().SetPosition(current + (_target->Position() - current) * s);
  }
}

ph::Routine CameraController::FocusRoutine() {
  _isFocusing = true;
  if (park::MovementInfo* movement = PlayerMovement()) movement->DisableMovement();
  // Saved once ahead of the loop, so a run of queued focuses returns to the zoom before the first.
  _zoomBeforeFocus = _zoom;
  while (!_focusTargets.empty()) {
    const FocusInfo info = _focusTargets.front();
    _focusTargets.pop_front();
    _zoom = info.Zoom;
    ph::TweenExtensions::KillIfActiveOrPlaying(_focusMove, false);
    _focusMove = ph::MoveTo(GetNode(), info.TargetPos, kFocusMoveDuration);
    // The wait covers the move as well as the stay: a Duration of 1.5 waits 2.5 seconds.
    co_await ph::WaitSeconds(info.Duration + kFocusMoveDuration);
  }
  EndFocus();
}

void CameraController::EndFocus() {
  _isFocusing = false;
  _zoom = _zoomBeforeFocus;
  if (park::MovementInfo* movement = PlayerMovement()) movement->EnableMovement();
}

// A focus cut short (the rig switched off mid-way) must not leave the player frozen.
void CameraController::OnDisable() {
  if (!_isFocusing) return;
  StopRoutine(_focusRoutine);
  ph::TweenExtensions::KillIfActiveOrPlaying(_focusMove, false);
  _focusTargets.clear();
  // The stopped routine never reaches its own EndFocus, so it is called here.
  EndFocus();
}

void CameraController::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_focusMove, false);
}

}  // namespace player
