/*
 * Lists the camera with the RenderSystem while it is enabled, and answers projection questions by
 * building a CameraView from the node's present pose, the lens and the screen size. Nothing is
 * cached between calls, so a moved node or resized screen shows at once.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ph {

Camera::~Camera() {
  // Null after OnDisable, so a camera is not removed twice.
  if (_system) _system->Remove(*this);
}

Camera* Camera::Main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  RenderSystem* rs = e->FindSystem<RenderSystem>();
  return rs ? rs->MainCamera() : nullptr;
}

// Each call computes all matrices and an inverse; to project many points, keep one view and ask
// it.
CameraView Camera::View() const {
  const Node& n = GetNode();
  const RenderSystem* rs = GetEngine().FindSystem<RenderSystem>();
  return CameraView(n.Position(), n.Rotation(), _lens, rs ? rs->ScreenSize() : kHeadlessScreenSize);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
  return View().WorldToViewportPoint(w);
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
  return View().WorldToScreenPoint(w);
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  return View().ViewportToWorldPoint(v);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return View().ScreenToWorldPoint(s);
}
Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
  return View().ViewportPointToRay(v);
}
Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
  return View().ScreenPointToRay(s);
}

void Camera::OnEnable() {
  _system = &GetEngine().System<RenderSystem>();
  _system->Add(*this);
}

void Camera::OnDisable() {
  if (_system) _system->Remove(*this);
  _system = nullptr;
}

}  // namespace ph
