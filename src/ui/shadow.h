#pragma once
// Shadow: the blob shadow under a visitor. It fades out when the visitor is lifted onto the
// stack or seated in a ride and fades back to its authored alpha when it comes down.

#include "park/i_shadow.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph {
class SpriteRenderer;
}

namespace ui {

class Shadow : public park::IShadow {
 public:
  static constexpr float kDefaultAnimDuration = 0.5f;

  void Show() override;
  void Hide() override;

  // The sprite renderer on the same node, found at creation.
  ph::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
  void SetAnimDuration(float seconds) { _animDuration = seconds; }
  float DefaultFade() const { return _defaultFade; }
  const ph::Tween& FadeTweener() const { return _fadeTweener; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ph::Ref<ph::SpriteRenderer> _spriteRenderer;
  float _animDuration = kDefaultAnimDuration;
  ph::Tween _fadeTweener;
  float _defaultFade = 1.0f;
};

}  // namespace ui
