/*
 * Turns a tap into a walk. Step runs in each frame's input phase: it projects a new tap onto the
 * ground at height 0, then steers the joystick axes towards that point until the player arrives,
 * stops getting nearer, or is steered by the device. The target, its marker and the steering are
 * one shared state, which Stop clears together.
 */
#include "app/click_to_walk.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/node.h"
#include "platform/input/joystick_axes.h"
#include "platform/render/camera.h"
#include "platform/render/camera_math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui_input.h"
#include "player/player.h"

namespace app {

ClickToWalk::ClickToWalk(ph::Engine& engine, const ph::Window* window)
    : _engine(engine), _window(window) {
  _hook = _engine.AddHook(ph::FramePhase::Input, [this] { Step(); });
}

ClickToWalk::~ClickToWalk() {
  // The hook captures this object, so it must not outlive it; steering left in the axes would keep
  // the player walking.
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
  if (ph::Node* marker = _marker.Get()) marker->SetActive(false);
}

void ClickToWalk::ShowMarker() {
  // The node is held through a Ref and built again if it is gone; the mesh and material are
  // static, so a rebuild reuses them.
  ph::Node* marker = _marker.Get();
  if (!marker) {
    static const auto white =
        ph::Material::Create({1.0f, 1.0f, 1.0f, 0.8f}, "walk target", ph::Shading::Unlit);
    static const auto ring =
        ph::Mesh::Create(ph::MeshData::Torus(0.45f, 0.04f, 32, 6), "walk_target_ring");
    marker = &_engine.CreateNode("WalkTarget");
    marker->AddComponent<ph::MeshRenderer>(ring, white);
    _marker = ph::Ref<ph::Node>(*marker);
  }
  marker->SetPosition({_target->x, _target->y + 0.05f, _target->z});
  marker->SetActive(true);
}

void ClickToWalk::Step() {
  ph::JoystickAxes& axes = _engine.System<ph::JoystickAxes>();
  const auto* player = _engine.FindComponent<player::Player>();
  if (const auto tap = axes.TakeTap(); tap && player) {
    _target = GroundPointAt(*tap);
    // A fresh target starts with no nearest distance, so the first step below records the real one
    // and a former walk's timer cannot end this one.
    _nearest = std::numeric_limits<float>::max();
    _nearestSince = _engine.GetClock().time;
    if (_target) ShowMarker();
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
  // Progress is measured against the nearest point so far and must exceed 5 cm, so jittering or
  // sliding along an obstacle does not keep the timer alive.
  if (distance < _nearest - 0.05f) {
    _nearest = distance;
    _nearestSince = now;
  } else if (now - _nearestSince >= kGiveUpSeconds) {
    Stop();
    return;
  }
  // The axes are the ground's x and z: "Horizontal" moves along x, "Vertical" along z.
  // Cut to 1/512 (toward zero, so never past full deflection): the direction jitters in its last
  // bits as he walks a straight line, and a recording would write each jitter down as a new axes
  // entry.
  const glm::vec2 steer = to / distance * std::min(1.0f, distance / kEaseDistance + 0.2f);
  // Deflection is full down to 0.8 of kEaseDistance and then eases off, with 0.2 added so he does
  // not crawl at the end. At half of kEaseDistance it is 0.7: 358.4 is cut to 358, giving about
  // 0.699.
  axes.SetSteering(glm::trunc(steer * 512.0f) / 512.0f);
}

}  // namespace app
