/*
 * Each update walks the node one step across the XZ plane toward the stored destination, then
 * turns it toward that direction. Setters only store what the next update reads. Arriving keeps
 * the destination; ResetPath clears it.
 */
#include "platform/physics/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/math.h"
#include "platform/core/node.h"

namespace ph {

namespace {
glm::vec3 Flat(const glm::vec3& v) {
  return {v.x, 0, v.z};
}
}  // namespace

void NavMeshAgent::SetDestination(const glm::vec3& destination) {
  _destination = destination;
  _hasDestination = true;
}

void NavMeshAgent::ResetPath() {
  _hasDestination = false;
  _velocity = glm::vec3(0);
}

float NavMeshAgent::RemainingDistance() const {
  if (!_hasDestination) return 0;
  return glm::length(Flat(_destination - GetNode().Position()));
}

void NavMeshAgent::OnDisable() {
  _velocity = glm::vec3(0);
}

void NavMeshAgent::Update() {
  _velocity = glm::vec3(0);
  if (!_hasDestination || _isStopped || _speed <= 0) return;
  Node& node = GetNode();
  const float dt = Time::DeltaTime();
  const glm::vec3 to = Flat(_destination - node.Position());
  const float dist = glm::length(to);
  // The last two tests also guard the divisions by dist and dt below.
  if (dist <= _stoppingDistance || dist < 1e-6f || dt <= 0) return;
  const glm::vec3 dir = to / dist;
  // With 0.05 left to the stopping distance and a full step of 0.07, only 0.05 is walked.
  const float step = std::min(dist - _stoppingDistance, _speed * dt);
  if (_stoppingDistance <= 0 && step >= dist) {
    node.SetPosition({_destination.x, node.Position().y, _destination.z});
  } else {
    node.SetPosition(node.Position() + dir * step);
  }
  _velocity = dir * (step / dt);

  // Turn toward the way it walks, at most angularSpeed degrees per second.
  const glm::quat goal = LookRotation(dir);
  const glm::quat current = node.Rotation();
  // q and -q are the same rotation, hence abs; the cap keeps rounding from taking acos out of its
  // domain.
  const float dot = std::min(1.0f, std::abs(glm::dot(current, goal)));
  const float angle = glm::degrees(2 * std::acos(dot));
  if (angle < 1e-3f) {
    node.SetRotation(goal);
  } else {
    // At 360 degrees per second and dt 0.02, a 90 degree turn advances by 7.2 / 90 = 0.08.
    node.SetRotation(glm::slerp(current, goal, std::min(1.0f, _angularSpeed * dt / angle)));
  }
}

}  // namespace ph
