#pragma once
// NavMeshAgent: walks its node in a straight line on the ground toward a destination at its
// speed, turning to face where it goes. The park has no obstacles for walkers, so there is no
// path search.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace ph {

class NavMeshAgent : public Component {
 public:
  const glm::vec3& Destination() const { return _destination; }
  void SetDestination(const glm::vec3& destination);
  bool HasDestination() const { return _hasDestination; }
  void ResetPath();

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  // Degrees per second.
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degrees) { _angularSpeed = degrees; }
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float d) { _stoppingDistance = d; }
  bool IsStopped() const { return _isStopped; }
  void SetStopped(bool stopped) { _isStopped = stopped; }

  // World units per second, zero when standing.
  const glm::vec3& Velocity() const { return _velocity; }
  // Distance on the ground to the destination (0 without one).
  float RemainingDistance() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  glm::vec3 _destination{0};
  bool _hasDestination = false;
  float _speed = 3.5f;
  float _angularSpeed = 360;
  float _stoppingDistance = 0;
  bool _isStopped = false;
  glm::vec3 _velocity{0};
};

}  // namespace ph
