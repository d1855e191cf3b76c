#pragma once
// A path of straight segments through world points, sampled by the fraction of its length.
// Track rides place their trolleys with it: a trolley's place is a time, where 0 is the first
// point and 1 the end of the path (back at the first point on a closed loop).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace ph {

// What a time outside 0..1 means.
enum class EndOfPathInstruction {
  Loop,     // start again from the beginning: 1.25 is the place of 0.25, -0.25 that of 0.75
  Reverse,  // ping-pong: 1.25 is the place of 0.75, 2.25 that of 0.25
  Stop,     // stay at the nearer end
};

class VertexPath {
 public:
  // A closed loop adds the segment from the last point back to the first (unless the last
  // point already repeats the first). Repeated neighbouring points are dropped, so every
  // segment has a direction. An empty list gives a path that stays at the origin.
  explicit VertexPath(std::vector<glm::vec3> points, bool isClosedLoop = false);

  float Length() const { return _length; }
  bool IsClosedLoop() const { return _isClosedLoop; }
  // The corners the path runs through, in order; a closed loop ends with its first point again.
  const std::vector<glm::vec3>& Points() const { return _points; }

  glm::vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Unit direction of travel of the segment at time t (+z for a path without length). A time
  // mapped back by Reverse keeps the path's own direction: a trolley backs up, it does not
  // turn round.
  glm::vec3 GetDirectionAtTime(float t,
                               EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Turns +z onto the direction at time t with its up as near +y as the direction allows.
  glm::quat GetRotationAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  // The time in 0..1 that `t` stands for under `end`.
  static float MapTime(float t, EndOfPathInstruction end);

 private:
  struct Sample {
    size_t segment;  // index of the segment's first point
    float along;     // 0..1 within that segment
  };
  Sample SampleAtTime(float t, EndOfPathInstruction end) const;

  std::vector<glm::vec3> _points;
  std::vector<float> _distances;  // distance from the start to each point
  float _length = 0.0f;
  bool _isClosedLoop = false;
};

}  // namespace ph
