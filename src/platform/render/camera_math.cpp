#include "platform/render/camera_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ph {

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  // The inverse of the camera's rigid placement; with forward = +z this is what lookAtLH
  // builds, so the LH projection below sees the scene in front of it at positive z.
  const glm::mat4 r = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  return glm::translate(r, -position);
}

glm::mat4 ProjectionMatrix(const Lens& lens, float aspect) {
  aspect = std::max(aspect, 1e-6f);
  if (lens.orthographic) {
    const float h = lens.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, lens.nearClipPlane, lens.farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, lens.nearClipPlane,
                               lens.farClipPlane);
}

CameraView::CameraView() : CameraView(glm::vec3(0), glm::quat(1, 0, 0, 0), Lens{}, {1280, 720}) {}

CameraView::CameraView(const glm::vec3& position, const glm::quat& rotation, const Lens& lens,
                       glm::ivec2 pixelSize)
    : _position(position),
      _rotation(glm::normalize(rotation)),
      _lens(lens),
      _pixelSize(glm::max(pixelSize, glm::ivec2(1))) {
  _view = ViewMatrix(_position, _rotation);
  _projection = ProjectionMatrix(_lens, Aspect());
  _viewProjection = _projection * _view;
  _inverseViewProjection = glm::inverse(_viewProjection);
}

float CameraView::Aspect() const {
  return static_cast<float>(_pixelSize.x) / static_cast<float>(_pixelSize.y);
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
  const float depth = (_view * glm::vec4(world, 1.0f)).z;
  glm::vec4 clip = _viewProjection * glm::vec4(world, 1.0f);
  // A point in the camera's own plane has no projection; keep the sign and stay finite.
  if (std::abs(clip.w) < 1e-6f) clip.w = clip.w < 0 ? -1e-6f : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 CameraView::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Ray ray = ViewportPointToRay(glm::vec2(viewport));
  // The ray leaves from the near plane; walk it until the forward distance equals z.
  const float along = glm::dot(ray.direction, Forward());
  const float startDepth = glm::dot(ray.origin - _position, Forward());
  if (std::abs(along) < 1e-6f) return ray.origin;
  return ray.GetPoint((viewport.z - startDepth) / along);
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 CameraView::ScreenToViewportPoint(const glm::vec3& screen) const {
  return {screen.x / static_cast<float>(_pixelSize.x), screen.y / static_cast<float>(_pixelSize.y),
          screen.z};
}

glm::vec3 CameraView::ViewportToScreenPoint(const glm::vec3& viewport) const {
  return {viewport.x * static_cast<float>(_pixelSize.x),
          viewport.y * static_cast<float>(_pixelSize.y), viewport.z};
}

Ray CameraView::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  glm::vec4 nearPoint = _inverseViewProjection * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = _inverseViewProjection * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0))));
}

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Each clip-space bound -w <= x, y, z <= w is a plane in world space: row 3 plus or minus
  // row 0, 1 or 2 of the matrix (glm stores columns, so a row is gathered across them).
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  for (int i = 0; i < 3; ++i) {
    f.planes[i * 2] = row(3) + row(i);
    f.planes[i * 2 + 1] = row(3) - row(i);
  }
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::IntersectsSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool IntersectGround(const Ray& ray, float height, glm::vec3& hit) {
  if (std::abs(ray.direction.y) < 1e-6f) return false;
  const float t = (height - ray.origin.y) / ray.direction.y;
  if (t < 0) return false;
  hit = ray.GetPoint(t);
  return true;
}

}  // namespace ph
