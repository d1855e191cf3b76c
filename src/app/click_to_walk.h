#pragma once
// ClickToWalk: a tap on the ground (a click outside the UI that does not drag) sends the
// player walking to that point. It steers through the joystick axes, as the stick would, so a
// recording holds the walk as axes and replays it exactly. Each frame, in the input phase
// before the recorder samples, it aims the axes at the point (full deflection, easing off
// over the last unit); the walk ends on arrival, when the keys, a controller or the
// on-screen joystick steer, or when the player has got no nearer for a second of game time
// (a wall, a camera focus that holds him). A thin ring on the ground marks the point while he
// walks there.

#include <optional>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace ph {
class Window;
}

namespace app {

class ClickToWalk {
 public:
  static constexpr float kArrivalDistance = 0.25f;
  static constexpr float kEaseDistance = 1.0f;
  static constexpr double kGiveUpSeconds = 1.0;

  // `window` maps taps to screen pixels; null maps through the headless screen.
  ClickToWalk(ph::Engine& engine, const ph::Window* window);
  ~ClickToWalk();
  ClickToWalk(const ClickToWalk&) = delete;
  ClickToWalk& operator=(const ClickToWalk&) = delete;

  std::optional<glm::vec3> Target() const { return _target; }
  // The ring over the target (null before the first walk or after a scene change).
  ph::Node* Marker() const { return _marker.Get(); }

 private:
  void Step();
  void Stop();
  std::optional<glm::vec3> GroundPointAt(glm::vec2 windowPoint) const;
  void ShowMarker();

  ph::Engine& _engine;
  const ph::Window* _window;
  ph::Engine::HookId _hook = 0;
  std::optional<glm::vec3> _target;
  ph::Ref<ph::Node> _marker;
  float _nearest = 0;
  double _nearestSince = 0;
};

}  // namespace app
