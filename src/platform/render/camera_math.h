#pragma once
// Camera maths of the engine's left-handed, y-up world: a camera with rotation zero looks
// along +z with +x to its right. Plain values, usable without a GL context.
//
// Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right of the
// screen; screen points are pixels from the bottom-left. Their z is the distance in front of
// the camera along its forward axis, negative behind it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ph {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Lens {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height, world units
};

// World-to-camera matrix of a camera placed at position with rotation (scale plays no part).
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// Camera-to-clip matrix (OpenGL depth range -1..1) for width / height = aspect.
glm::mat4 ProjectionMatrix(const Lens& lens, float aspect);

class CameraView {
 public:
  CameraView();
  CameraView(const glm::vec3& position, const glm::quat& rotation, const Lens& lens,
             glm::ivec2 pixelSize);

  const glm::vec3& Position() const { return _position; }
  const glm::quat& Rotation() const { return _rotation; }
  const Lens& GetLens() const { return _lens; }
  glm::ivec2 PixelSize() const { return _pixelSize; }
  float Aspect() const;
  glm::vec3 Forward() const { return _rotation * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return _rotation * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return _rotation * glm::vec3(0, 1, 0); }

  const glm::mat4& View() const { return _view; }
  const glm::mat4& Projection() const { return _projection; }
  const glm::mat4& ViewProjection() const { return _viewProjection; }

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // z is the distance in front of the camera at which the point is placed.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // From the near plane through the point, for picking the ground under a pointer.
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

 private:
  glm::vec3 _position{0.0f};
  glm::quat _rotation{1, 0, 0, 0};
  Lens _lens;
  glm::ivec2 _pixelSize{1280, 720};
  glm::mat4 _view{1.0f};
  glm::mat4 _projection{1.0f};
  glm::mat4 _viewProjection{1.0f};
  glm::mat4 _inverseViewProjection{1.0f};
};

// The six planes of what a view-projection matrix sees, each facing inwards.
struct Frustum {
  glm::vec4 planes[6];
  static Frustum FromViewProjection(const glm::mat4& viewProjection);
  bool IntersectsSphere(const glm::vec3& centre, float radius) const;
};

// Where the ray meets the plane y = height; false if it runs parallel to it or away from it.
bool IntersectGround(const Ray& ray, float height, glm::vec3& hit);

}  // namespace ph
