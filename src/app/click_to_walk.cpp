#include "app/click_to_walk.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/node.h"
#include "platform/input/joystick_axes.h"
#include "platform/render/camera.h"
#include "platform/render/camera_math.h"
#include "platform/render/window.h"
#include "platform/ui/ui_input.h"
#include "player/player.h"

namespace app {

ClickToWalk::ClickToWalk(ph::Engine& engine, const ph::Window* window)
    : _engine(engine), _window(window) {
  _hook = _engine.AddHook(ph::FramePhase::Input, [this] { Step(); });
}

ClickToWalk::~ClickToWalk() {
  _engine.RemoveHook(_hook);
  if (auto* axes = _engine.FindSystem<ph::JoystickAxes>()) axes->ClearSteering();
}

std::optional<glm::vec3> ClickToWalk::GroundPointAt(glm::vec2 windowPoint) const {
  ph::Camera* camera = ph::Camera::Main();
  if (!camera) return std::nullopt;
  const glm::vec2 screen = _window
                               ? _window->ToScreenPoint(windowPoint)
                               : _engine.System<ph::ui::UiInput>().WindowToScreenPoint(windowPoint);
  glm::vec3 hit;
  if (!ph::IntersectGround(camera->ScreenPointToRay(screen), 0.0f, hit)) return std::nullopt;
  return hit;
}

void ClickToWalk::Stop() {
  _target.reset();
  _engine.System<ph::JoystickAxes>().ClearSteering();
}

void ClickToWalk::Step() {
  ph::JoystickAxes& axes = _engine.System<ph::JoystickAxes>();
  const auto* player = _engine.FindComponent<player::Player>();
  if (const auto tap = axes.TakeTap(); tap && player) {
    _target = GroundPointAt(*tap);
    _nearest = std::numeric_limits<float>::max();
    _nearestSince = _engine.GetClock().time;
  }
  if (!_target) return;
  // The player's own steering takes over at once.
  if (!player || axes.DeviceAxes() != glm::vec2(0.0f)) {
    Stop();
    return;
  }
  const glm::vec3 at = player->GetNode().Position();
  const glm::vec2 to{_target->x - at.x, _target->z - at.z};
  const float distance = glm::length(to);
  const double now = _engine.GetClock().time;
  if (distance <= kArrivalDistance) {
    Stop();
    return;
  }
  if (distance < _nearest - 0.05f) {
    _nearest = distance;
    _nearestSince = now;
  } else if (now - _nearestSince >= kGiveUpSeconds) {
    Stop();
    return;
  }
  // The axes are the ground's x and z: "Horizontal" moves along x, "Vertical" along z.
  axes.SetSteering(to / distance * std::min(1.0f, distance / kEaseDistance + 0.2f));
}

}  // namespace app
