#pragma once
// TweenMovable: something the park moves, jumps, turns or scales with one tween per channel
// (position, rotation, scale). Visitors and cash bills are both moved this way. Every tween
// started here takes the same short duration, so hand-overs across the park feel alike.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace park {

class TweenMovable : public ph::Component {
 public:
  TweenMovable();
  ~TweenMovable() override;

  // Each starts one tween on its channel and returns it, so the caller can chain on its
  // completion. The channel's previous tween is killed where it stands first, even if it
  // was paused: a paused move left alive would fight the new one when resumed.
  ph::Tween MoveTo(const glm::vec3& pos);
  ph::Tween LocalMoveTo(const glm::vec3& pos);
  ph::Tween JumpTo(const glm::vec3& pos);
  ph::Tween LocalJumpTo(const glm::vec3& pos);
  // Euler degrees, the shortest way round.
  ph::Tween RotateTo(const glm::vec3& angles);
  ph::Tween LocaleRotateTo(const glm::vec3& angles);
  ph::Tween ScaleTo(const glm::vec3& scale);

  const ph::Tween& MoveTween() const { return _moveTween; }
  const ph::Tween& RotateTween() const { return _rotateTween; }
  float DefaultAnimDuration() const { return _defaultAnimDuration; }

  static constexpr float kJumpPower = 2.0f;

 protected:
  void OnDestroy() override;

  ph::Tween _moveTween;
  ph::Tween _rotateTween;
  ph::Tween _scaleTween;

 private:
  float _defaultAnimDuration;
};

}  // namespace park
