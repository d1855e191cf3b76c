/*
 * Runs the pointer's two tweens, an endless arrow bob while it is enabled and a pop-up on each
 * move, and keeps the screen label's visibility and scale in step with it.
 */
#include "park/world_pointer.h"

#include "platform/core/node.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace park {

void WorldPointer::OnEnable() {
  if (_textLabel) _textLabel->SetActive(true);
  // The bob loops forever, so an earlier one must be stopped before a new one takes its handle.
  ph::TweenExtensions::KillIfActiveOrPlaying(_arrowTweener);
  if (!_arrow) return;
  _arrowTweener = ph::LocalMoveTo(*_arrow, {0, -kBobDepth, 0}, kBobDuration);
  _arrowTweener.From(glm::vec3(0.0f)).SetLoops(-1, ph::LoopType::Yoyo);
}

void WorldPointer::OnDisable() {
  ph::TweenExtensions::KillIfActiveOrPlaying(_arrowTweener);
  if (_textLabel) _textLabel->SetActive(false);
}

void WorldPointer::LateUpdate() {
  if (_textLabel) _textLabel->SetLocalScale(GetNode().LocalScale());
}

void WorldPointer::UpdateText(const std::string& text) {
  _text = text;
  if (_textDisplay) _textDisplay->SetText(text);
}

void WorldPointer::UpdatePosition(const glm::vec3& pos) {
  GetNode().SetPosition(pos);
  // A move during a pop-up restarts it from zero instead of leaving two tweens fighting over the
  // scale.
  ph::TweenExtensions::KillIfActiveOrPlaying(_scaleTweener);
  _scaleTweener = ph::ScaleTo(GetNode(), 1.0f, kPopDuration);
  _scaleTweener.From(glm::vec3(0.0f)).SetEase(ph::Ease::OutBack);
}

}  // namespace park
