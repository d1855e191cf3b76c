#pragma once
// AboveTargetDisplay: a screen-space label that follows a point of the world (the count over a
// crowd or a queue, an upgrade station's label, the goal arrow). Its rectangle's anchors are set
// to the point's viewport position every frame, so its parent must span the whole screen.
//
// A label is made switched off and uninitialised; its owner calls Initialize with the target
// and then Show / Hide. Until Initialize it neither moves nor shows nor hides.

#include <cmath>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph {
class Camera;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace ph

namespace ui {

class AboveTargetDisplay : public ph::Component {
 public:
  static constexpr float kDefaultAnimDuration = 0.3f;
  // Where a clamped label may go, in viewport units.
  static constexpr float kClampMinX = 0.07f, kClampMaxX = 0.93f;
  static constexpr float kClampMinY = 0.04f, kClampMaxY = 0.96f;

  AboveTargetDisplay() = default;
  ~AboveTargetDisplay() override = default;

  virtual void Initialize(ph::Ref<ph::Node> target, bool destroyWithTarget);
  virtual void Show();
  virtual void Hide();

  bool IsShown() const { return _isShown; }
  bool IsInitialized() const { return _initialized; }
  // The label's anchor lies in the outer band of the screen (x beyond 0.1 / 0.9, y beyond
  // 0.05 / 0.95): the goal arrow shows exactly while this holds.
  bool TargetBehindTheScreen() const;
  // A label that is not clamped fades out while its point is off the screen (or behind the
  // camera, where it would come out mirrored), rather than hang cut at an edge; and any label
  // but the goal arrow while its target is switched off.
  bool OnScreen() const { return _onScreen; }

  // Authored values.
  bool AnimationEnabled() const { return _animationEnabled; }
  void SetAnimationEnabled(bool on) { _animationEnabled = on; }
  bool DoNotGoBeyondTheScreen() const { return _doNotGoBeyondTheScreen; }
  void SetDoNotGoBeyondTheScreen(bool on) { _doNotGoBeyondTheScreen = on; }
  // How far (in viewport units) beyond the screen's edge a clamped label's point may lie and
  // the label still show at the edge; farther, or behind the camera, it fades out like an
  // unclamped one, so the labels of things well out of view do not pile up at an edge. None
  // (the goal arrow): always shown.
  void SetOffScreenReach(float reach) { _offScreenReach = reach; }
  // Clamped to the screen with no reach (the goal arrow): it shows wherever its point is, and
  // the label layout never fades it out for want of room.
  bool AlwaysShown() const { return _doNotGoBeyondTheScreen && std::isinf(_offScreenReach); }
  void SetAnimDuration(float seconds) { _animDuration = seconds; }
  // Kept off the queues' slot marks by the label layout (the stations' labels).
  bool KeepsOffGroundMarks() const { return _keepsOffGroundMarks; }
  void SetKeepsOffGroundMarks(bool on) { _keepsOffGroundMarks = on; }
  // Fades out, rather than stand far from its point, when the label layout finds no room near
  // it (a pile's amount in a crowded view); the layout says so each frame with SetCrowdedOut.
  bool StepsBackWhenCrowded() const { return _stepsBackWhenCrowded; }
  void SetStepsBackWhenCrowded(bool on) { _stepsBackWhenCrowded = on; }
  bool CrowdedOut() const { return _crowdedOut; }
  void SetCrowdedOut(bool out);
  const glm::vec3& Offset() const { return _offset; }
  void SetOffset(const glm::vec3& offset) { _offset = offset; }

  ph::Node* Target() const { return _target.Get(); }
  // The main camera is taken when the label is made; a scene with several cameras may say.
  void SetCamera(ph::Ref<ph::Camera> camera) { _camera = camera; }
  ph::Camera* GetCamera() const { return _camera.Get(); }
  ph::ui::RectTransform* Rect() const { return _rect.Get(); }
  const ph::Tween& ScaleTweener() const { return _scaleTweener; }

  // Where a label clamped to the screen goes for a viewport point (z < 0: behind the camera,
  // where the projection comes out mirrored through the centre).
  static glm::vec2 ClampToScreen(const glm::vec3& viewportPoint);
  static bool IsInOuterBand(const glm::vec2& anchor);

 protected:
  // Creation set-up: takes the main camera and the element's own rectangle.
  void Awake() override;
  // Label placement, after the camera has moved for this frame.
  void LateUpdate() override;

 private:
  void WarnNotInitialized() const;
  // Seen while its point is on the screen and the layout has room for it.
  void ApplyFade();

  bool _animationEnabled = true;
  bool _doNotGoBeyondTheScreen = false;
  float _offScreenReach = std::numeric_limits<float>::infinity();
  bool _keepsOffGroundMarks = false;
  bool _stepsBackWhenCrowded = false;
  bool _crowdedOut = false;
  bool _isShown = false;
  float _animDuration = kDefaultAnimDuration;
  glm::vec3 _offset{0.0f};
  ph::Ref<ph::Node> _target;
  ph::Ref<ph::Camera> _camera;
  ph::Ref<ph::ui::RectTransform> _rect;
  ph::Ref<ph::ui::CanvasGroup> _fade;
  bool _onScreen = true;
  ph::Tween _scaleTweener;
  bool _initialized = false;
  bool _destroyWithTarget = false;
};

}  // namespace ui
