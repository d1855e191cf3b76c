#include "app/fog_follows_zoom.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/render_system.h"

namespace app {

namespace {
ph::LightSettings* Light(ph::Engine& engine) {
  auto* render = engine.FindSystem<ph::RenderSystem>();
  return render ? &render->Light() : nullptr;
}
}  // namespace

void FogFollowsZoom::Start() {
  ph::LightSettings* light = Light(GetEngine());
  if (!light || !_camera) return;  // headless: nothing is drawn
  _baseDistance = glm::length(_camera->LocalPosition());
  _baseStart = light->fogStart;
  _baseEnd = light->fogEnd;
  _haveBase = true;
}

void FogFollowsZoom::LateUpdate() {
  if (!_haveBase || !_camera) return;
  ph::LightSettings* light = Light(GetEngine());
  if (!light) return;
  // Nearer than the base distance the fog stays where it is: a close-up must not pull it in.
  const float back = std::max(0.0f, glm::length(_camera->LocalPosition()) - _baseDistance);
  light->fogStart = _baseStart + back;
  light->fogEnd = _baseEnd + back;
}

void FogFollowsZoom::OnDestroy() {
  if (!_haveBase) return;
  if (ph::LightSettings* light = Light(GetEngine())) {
    light->fogStart = _baseStart;
    light->fogEnd = _baseEnd;
  }
  _haveBase = false;
}

}  // namespace app
