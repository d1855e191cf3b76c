#pragma once
// CustomerMovingAI: a visitor mover that walks by navigation agent instead of tweens, either
// to a point (with an optional arrival action) or after a target node.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace ph {
class Animator;
class NavMeshAgent;
class Node;
}  // namespace ph

namespace park {

class CustomerMovingAI : public ph::Component {
 public:
  enum class State : int32_t { Default = 0, Following = 1 };

  // Close enough to a MoveTo point to count as arrived.
  static constexpr float kArrivalDistance = 0.5f;

  void EnableAI();
  void DisableAI();
  // With a disabled agent only the state changes and onComplete never runs.
  void MoveTo(const glm::vec3& pos, std::function<void()> onComplete = {});
  void ChangeStateToFollow(ph::Ref<ph::Node> target);

  State CurrentState() const { return _currentState; }
  ph::Node* FollowTarget() const { return _followTarget.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  ph::Routine WaitForArrival(glm::vec3 pos, std::function<void()> onComplete);

  State _currentState = State::Default;
  ph::Ref<ph::Animator> _animator;
  ph::Ref<ph::NavMeshAgent> _agent;
  ph::Ref<ph::Node> _followTarget;
  ph::RoutineHandle _arrivalWait;
};

}  // namespace park
