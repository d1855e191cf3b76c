#pragma once
// The camera at its node: its lens, its clear colour and the projections between the world
// and the screen. The main camera (Camera::Main) is the one the RenderSystem draws with.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/camera_math.h"

namespace ph {

class RenderSystem;

class Camera : public Component {
 public:
  Camera() = default;
  explicit Camera(const Lens& lens) : _lens(lens) {}
  ~Camera() override;

  // The first enabled main camera of the current engine, or null.
  static Camera* Main();

  float FieldOfView() const { return _lens.fieldOfView; }
  void SetFieldOfView(float degrees) { _lens.fieldOfView = degrees; }
  float NearClipPlane() const { return _lens.nearClipPlane; }
  void SetNearClipPlane(float d) { _lens.nearClipPlane = d; }
  float FarClipPlane() const { return _lens.farClipPlane; }
  void SetFarClipPlane(float d) { _lens.farClipPlane = d; }
  const Lens& GetLens() const { return _lens; }
  void SetLens(const Lens& lens) { _lens = lens; }
  const glm::vec4& BackgroundColor() const { return _background; }
  void SetBackgroundColor(const glm::vec4& c) { _background = c; }
  // Cameras are main unless told otherwise (a second, minimap camera would not be).
  bool IsMain() const { return _isMain; }
  void SetMain(bool isMain) { _isMain = isMain; }

  // The camera as it stands now, for the screen's current pixel size.
  CameraView View() const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lens _lens;
  glm::vec4 _background{0.73f, 0.86f, 0.95f, 1.0f};
  bool _isMain = true;
  RenderSystem* _system = nullptr;
};

}  // namespace ph
