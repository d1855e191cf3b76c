#pragma once
// CustomerMoving: how a visitor gets about. Either a tween walks it (to a point, or along a
// path), or it follows a target node every frame (its place in the player's crowd). The two
// exclude each other: starting one stops the other. It also drives the walk animation
// through the animator's "MoveState".

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "park/tween_movable.h"
#include "platform/core/object.h"

namespace ph {
class Animator;
class Node;
}  // namespace ph

namespace park {

class CustomerMoving : public TweenMovable {
 public:
  enum class State : int32_t {
    Default = 0,  // standing, or moved by a tween
    Follow = 1,   // follows _target every frame
  };

  // "MoveState" values of the two kinds of walk.
  static constexpr float kPathMoveState = 0.7f;
  static constexpr float kPointMoveState = 0.6f;
  static constexpr float kLookAtDuration = 0.2f;

  // A walk is on foot: a visitor still limp (off the stack, a seat) is animated again first.
  // Walks from where it stands through the world points at _speed; "MoveState" goes back to
  // 0 when it arrives. Returns the move tween.
  ph::Tween GoTo(const std::vector<glm::vec3>& path);
  // Turns towards `pos` and walks straight there at _speed.
  ph::Tween GoTo(const glm::vec3& pos);
  // Follows `target` every frame from now on; the crowd sets "MoveState" itself.
  void FollowTarget(ph::Ref<ph::Node> target);
  // Stops the walk and switches the animator off (the ragdoll takes over the joints).
  void Disable();
  void Enable();
  // Disable(), and the figure laid out at its rest pose, stiff and straight.
  void LieStill();
  void SetAnimatorMoveState(float value);

  State CurrentState() const { return _currentState; }
  ph::Node* Target() const { return _target.Get(); }
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  void SetFollowSmooth(float followSmooth) { _followSmooth = followSmooth; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StandUp();

  float _speed = 3.0f;
  float _followSmooth = 6.0f;
  ph::Ref<ph::Animator> _animator;
  State _currentState = State::Default;
  ph::Ref<ph::Node> _target;
};

}  // namespace park
