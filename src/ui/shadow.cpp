/*
 * Fades a sprite's alpha with a single tween that Show and Hide share. Each replaces the running
 * fade, so a reversal starts from the alpha reached so far.
 */
#include "ui/shadow.h"

#include "platform/core/node.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace ui {

namespace {

ph::Tween FadeAlpha(ph::SpriteRenderer& sprite, float alpha, float duration) {
  // The callbacks may run after the sprite is gone, so they test this ref first.
  ph::Ref<ph::SpriteRenderer> s(sprite);
  return ph::TweenTo([s] { return s ? s->Alpha() : 0.0f; },
                     [s](float a) {
                       if (s) s->SetAlpha(a);
                     },
                     alpha, duration, s);
}

}  // namespace

void Shadow::Awake() {
  if (!_spriteRenderer) _spriteRenderer = GetNode().GetComponent<ph::SpriteRenderer>();
  // Read here and not in Show, where an unfinished Hide would already have lowered it.
  if (_spriteRenderer) _defaultFade = _spriteRenderer->Alpha();
}

void Shadow::OnDestroy() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_fadeTweener);
}

void Shadow::Show() {
  GetNode().SetActive(true);
  // Drops a pending Hide, whose completion would switch the node off again.
  ph::TweenExtensions::KillIfActiveOrPlaying(_fadeTweener);
  if (!_spriteRenderer) return;
  _fadeTweener = FadeAlpha(*_spriteRenderer, _defaultFade, _animDuration);
}

void Shadow::Hide() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_fadeTweener);
  if (!_spriteRenderer) return;
  ph::Ref<ph::Node> self(GetNode());
  _fadeTweener = FadeAlpha(*_spriteRenderer, 0.0f, _animDuration);
  _fadeTweener.OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

}  // namespace ui
