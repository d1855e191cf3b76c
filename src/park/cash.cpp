/*
 * Lets a bill return to its recorded pose, grow from nothing, or chase a moving node until it is
 * destroyed or switched off. Awake records the pose that ResetTransformToDefault later restores.
 * The chase is a routine that writes the node's position and rotation every frame, so the movement
 * tween is killed before it starts.
 */
#include "park/cash.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace park {

void Cash::Awake() {
  TweenMovable::Awake();
  // The place in the heap is where the level file put the bill.
  _defaultPos = GetNode().Position();
  _defaultRot = GetNode().Rotation();
}

void Cash::ResetTransformToDefault() {
  GetNode().SetPosition(_defaultPos);
  GetNode().SetRotation(_defaultRot);
}

void Cash::Show() {
  GetNode().SetLocalScale(glm::vec3(0.0f));
  ScaleTo(glm::vec3(1.0f)).SetEase(ph::Ease::OutBack);
}

void Cash::MoveToDynamicTarget(ph::Ref<ph::Node> target, bool killOnComplete) {
  ph::TweenExtensions::KillIfActiveOrPlaying(_moveTween, false);
  // A second call starts over from where the bill is now; two flights at once would both write the
  // node.
  StopRoutine(_flight);
  _flight = StartRoutine(FlyToDynamicTarget(target, killOnComplete));
}

ph::Routine Cash::FlyToDynamicTarget(ph::Ref<ph::Node> target, bool killOnComplete) {
  ph::Node& node = GetNode();
  const glm::vec3 start = node.Position();
  const glm::quat startRot = node.Rotation();
  const glm::quat endRot = ph::Random::Rotation();
  float progress = 0.0f;
  // The target is read anew each frame: the player keeps walking while the bill flies.
  glm::vec3 goal = target ? target->Position() : start;
  // With frames of 0.0625 s progress runs 0.3125, 0.625, 0.9375, 1.25; the last step is clamped to
  // t = 1, so the bill reaches its goal before the loop ends.
  while (progress <= 1.0f) {
    progress += kFlightSpeed * ph::Time::DeltaTime();
    // If the target goes away in mid-flight, the bill heads for the last place it was seen.
    if (target) goal = target->Position();
    const float t = std::min(progress, 1.0f);
    node.SetPosition(start + (goal + glm::vec3(0, 1, 0) - start) * t);
    node.SetRotation(glm::normalize(glm::lerp(startRot, endRot, std::clamp(progress, 0.0f, 1.0f))));
    co_await ph::NextFrame();
  }
  if (killOnComplete) {
    GetEngine().Destroy(node);
  } else {
    node.SetActive(false);
  }
}

}  // namespace park
