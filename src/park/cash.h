#pragma once
// Cash: one bill. A bill of a money heap remembers where it was placed, grows into place, and
// flies to the player when the pile is collected; a flying bill of a payment only uses the
// mover's tweens.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "park/tween_movable.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Node;
}

namespace park {

class Cash : public TweenMovable {
 public:
  // Progress per second of a flight to a moving target: about 0.2 s.
  static constexpr float kFlightSpeed = 5.0f;

  // Back to the place and rotation it had when it was created.
  void ResetTransformToDefault();
  // Grows from nothing to its full size (ease "OutBack").
  void Show();
  // Flies to one unit above `target`, following it as it moves; at the end the bill is
  // destroyed (killOnComplete) or switched off, to be shown again at its place later.
  void MoveToDynamicTarget(ph::Ref<ph::Node> target, bool killOnComplete);
  bool IsFlying() const { return _flight.IsRunning(); }

 protected:
  void Awake() override;

 private:
  ph::Routine FlyToDynamicTarget(ph::Ref<ph::Node> target, bool killOnComplete);

  glm::vec3 _defaultPos{0.0f};
  glm::quat _defaultRot{1, 0, 0, 0};
  ph::RoutineHandle _flight;
};

}  // namespace park
