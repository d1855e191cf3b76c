#include "platform/path/vertex_path.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace ph {
namespace {

// Points closer than this are one point: their segment would have no direction.
constexpr float kMinSegmentLength = 1e-5f;

void AppendIfApart(std::vector<glm::vec3>& points, const glm::vec3& p) {
  if (points.empty() || glm::distance(points.back(), p) > kMinSegmentLength) points.push_back(p);
}

}  // namespace

VertexPath::VertexPath(std::vector<glm::vec3> points, bool isClosedLoop)
    : _isClosedLoop(isClosedLoop) {
  _points.reserve(points.size() + 1);
  for (const glm::vec3& p : points) AppendIfApart(_points, p);
  if (isClosedLoop && _points.size() > 1) AppendIfApart(_points, _points.front());
  if (_points.empty()) _points.push_back(glm::vec3(0.0f));

  _distances.reserve(_points.size());
  _distances.push_back(0.0f);
  for (size_t i = 1; i < _points.size(); ++i) {
    _distances.push_back(_distances.back() + glm::distance(_points[i - 1], _points[i]));
  }
  _length = _distances.back();
}

float VertexPath::MapTime(float t, EndOfPathInstruction end) {
  if (!std::isfinite(t)) return 0.0f;
  switch (end) {
    case EndOfPathInstruction::Loop:
      return t - std::floor(t);
    case EndOfPathInstruction::Reverse: {
      float phase = t - 2.0f * std::floor(t * 0.5f);  // 0..2: out, then back
      return phase <= 1.0f ? phase : 2.0f - phase;
    }
    case EndOfPathInstruction::Stop:
      return std::clamp(t, 0.0f, 1.0f);
  }
  return 0.0f;
}

VertexPath::Sample VertexPath::SampleAtTime(float t, EndOfPathInstruction end) const {
  if (_points.size() < 2) return {0, 0.0f};
  float distance = MapTime(t, end) * _length;
  // The segment whose start is the last point at or before `distance`; the path's end falls
  // into the last segment so that its direction is still the one of travel.
  auto after = std::upper_bound(_distances.begin(), _distances.end(), distance);
  size_t segment = std::clamp<size_t>(after - _distances.begin(), 1, _points.size() - 1) - 1;
  float segmentLength = _distances[segment + 1] - _distances[segment];
  float along = std::clamp((distance - _distances[segment]) / segmentLength, 0.0f, 1.0f);
  return {segment, along};
}

glm::vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
  Sample s = SampleAtTime(t, end);
  if (_points.size() < 2) return _points.front();
  return glm::mix(_points[s.segment], _points[s.segment + 1], s.along);
}

glm::vec3 VertexPath::GetDirectionAtTime(float t, EndOfPathInstruction end) const {
  if (_points.size() < 2) return glm::vec3(0.0f, 0.0f, 1.0f);
  Sample s = SampleAtTime(t, end);
  return glm::normalize(_points[s.segment + 1] - _points[s.segment]);
}

glm::quat VertexPath::GetRotationAtTime(float t, EndOfPathInstruction end) const {
  glm::vec3 forward = GetDirectionAtTime(t, end);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Straight up or down there is no horizontal heading to keep; pitch the zero rotation about
  // x instead, so a climb that set off along +z keeps its roof facing back.
  if (glm::length(glm::cross(up, forward)) < 1e-4f) up = glm::vec3(0.0f, 0.0f, -forward.y);
  // Left-handed look rotation: +z onto forward, +x onto up x forward.
  return glm::quatLookAtLH(forward, up);
}

}  // namespace ph
