#pragma once
// PointerInput: feeds ph::PointerState, the primary pointer game code reads, from SDL's mouse
// and touch events. The left mouse button is the pointer on a desktop; on a touch screen it is
// the first finger down. With multi-touch on, a finger still down takes over (from its next
// move) when the first one lifts; with it off, the other fingers are ignored until every
// finger is up.
//
// Positions go to PointerState as screen pixels from the bottom-left (the camera's and the
// canvas' terms), mapped through the window when there is one.

#include <optional>
#include <set>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"

union SDL_Event;

namespace ph {
class Window;
}

namespace app {

class PointerInput : public ph::EngineSystem {
 public:
  explicit PointerInput(ph::Engine& engine);

  void HandleEvent(const SDL_Event& event);
  // Maps through `window` from now on; null maps onto the headless screen.
  void SetWindow(const ph::Window* window) { _window = window; }

 private:
  glm::vec2 WindowUnitsToScreen(glm::vec2 windowPoint) const;
  glm::vec2 TouchToScreen(float x, float y) const;

  ph::Engine& _engine;
  const ph::Window* _window = nullptr;
  std::optional<long long> _primaryFinger;
  std::set<long long> _fingersDown;
};

}  // namespace app
