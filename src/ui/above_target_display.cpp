/*
 * Holds a UI label over a world point by projecting the point into the viewport each LateUpdate
 * and writing the result to the rectangle's anchors. Two separate mechanisms hide it: Show and
 * Hide scale the node and switch it on or off, while the off-screen and crowded-out flags only
 * change a CanvasGroup's alpha, so a faded label goes on following and can reappear by itself.
 */
#include "ui/above_target_display.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace ui {

void AboveTargetDisplay::Awake() {
  _camera = ph::Camera::Main();
  _rect = GetNode().GetComponent<ph::ui::RectTransform>();
}

void AboveTargetDisplay::Initialize(ph::Ref<ph::Node> target, bool destroyWithTarget) {
  _target = target;
  _destroyWithTarget = destroyWithTarget;
  _initialized = true;
}

glm::vec2 AboveTargetDisplay::ClampToScreen(const glm::vec3& viewportPoint) {
  glm::vec2 p(viewportPoint);
  // With z = -1, the point (0.3, 0.6) turns into (-0.3, -0.6) and is clamped to the corner (0.07,
  // 0.04).
  if (viewportPoint.z < 0) p = -p;
  return {std::clamp(p.x, kClampMinX, kClampMaxX), std::clamp(p.y, kClampMinY, kClampMaxY)};
}

bool AboveTargetDisplay::IsInOuterBand(const glm::vec2& a) {
  // These limits lie inside the clamp range, so a label held at any edge, for example at x = 0.93
  // or y = 0.04, counts as being in the band.
  return a.x > 0.9f || a.x < 0.1f || a.y > 0.95f || a.y < 0.05f;
}

bool AboveTargetDisplay::TargetBehindTheScreen() const {
  if (!_rect) return false;
  return IsInOuterBand(_rect->AnchorMin());
}

void AboveTargetDisplay::LateUpdate() {
  if (!_initialized) return;
  ph::Node* target = _target.Get();
  if (!target) {
    // The check keeps a node already on its way out from being destroyed a second time. Without
    // _destroyWithTarget the label stays at its last place.
    if (_destroyWithTarget && !GetNode().IsDestroyRequested()) GetEngine().Destroy(GetNode());
    return;
  }
  // A scene may make its camera after the labels; pick it up once it exists.
  if (!_camera) _camera = ph::Camera::Main();
  if (!_camera || !_rect) return;

  const glm::vec3 viewport = _camera->WorldToViewportPoint(target->Position() + _offset);
  const glm::vec2 anchor = _doNotGoBeyondTheScreen ? ClampToScreen(viewport) : glm::vec2(viewport);
  _rect->SetAnchor(anchor);
  // An unclamped label gets no reach, so it needs its point within 0 to 1; a reach of 0.2 widens
  // that to -0.2 to 1.2. An infinite reach skips the other tests, including the one for a
  // switched-off target.
  const float reach = _doNotGoBeyondTheScreen ? _offScreenReach : 0.0f;
  // A label for something switched off (a zone behind a gate) shows nothing and takes no room.
  const bool onScreen = std::isinf(reach) || (target->ActiveInHierarchy() && viewport.z > 0 &&
                                              viewport.x >= -reach && viewport.x <= 1 + reach &&
                                              viewport.y >= -reach && viewport.y <= 1 + reach);
  // The alpha is written only on a change, or when an off-screen label has no CanvasGroup yet, so
  // a label that has had no reason to fade is not given one.
  if (onScreen != _onScreen || (!onScreen && !_fade)) {
    _onScreen = onScreen;
    ApplyFade();
  }
}

void AboveTargetDisplay::SetCrowdedOut(bool out) {
  if (out == _crowdedOut) return;
  _crowdedOut = out;
  ApplyFade();
}

void AboveTargetDisplay::ApplyFade() {
  if (!_fade) {
    _fade = GetNode().GetComponent<ph::ui::CanvasGroup>();
    if (!_fade)
      _fade = ph::Ref<ph::ui::CanvasGroup>(GetNode().AddComponent<ph::ui::CanvasGroup>(1.0f));
  }
  _fade->SetAlpha(_onScreen && !_crowdedOut ? 1.0f : 0.0f);
}

void AboveTargetDisplay::WarnNotInitialized() const {
  ph::log::Warning(GetNode().Name() + " is not initialized");
}

void AboveTargetDisplay::Show() {
  if (!_initialized) {
    WarnNotInitialized();
    return;
  }
  GetNode().SetActive(true);
  if (_animationEnabled) {
    // A Hide still under way has to be stopped first: it would go on driving the scale, and its
    // completion would switch the node off again.
    ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
    _scaleTweener = ph::ScaleTo(GetNode(), 1.0f, _animDuration);
    _scaleTweener.From(glm::vec3(0.0f)).SetEase(ph::Ease::OutBack);
  }
  _isShown = true;
}

void AboveTargetDisplay::Hide() {
  if (!_initialized) {
    WarnNotInitialized();
    return;
  }
  if (_animationEnabled) {
    ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
    // The callback holds a reference to the node instead of `this`, so it does nothing if the node
    // is gone by then. Switching off waits for the end, or the shrinking would not be seen.
    ph::Ref<ph::Node> self(GetNode());
    _scaleTweener = ph::ScaleTo(GetNode(), 0.0f, _animDuration);
    _scaleTweener.From(glm::vec3(1.0f)).SetEase(ph::Ease::InBack).OnComplete([self] {
      if (self) self->SetActive(false);
    });
  } else {
    GetNode().SetActive(false);
  }
  // Set at once, so IsShown() is already false while the label is still shrinking.
  _isShown = false;
}

}  // namespace ui
