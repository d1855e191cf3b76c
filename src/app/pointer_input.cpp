#include "app/pointer_input.h"

#include <SDL.h>

#include "platform/input/pointer_state.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace app {

PointerInput::PointerInput(ph::Engine& engine) : _engine(engine) {}

glm::vec2 PointerInput::WindowUnitsToScreen(glm::vec2 p) const {
  if (_window) return _window->ToScreenPoint(p);
  // Headless: window units are screen pixels, only y runs the other way.
  return {p.x, static_cast<float>(ph::Screen::Height()) - p.y};
}

glm::vec2 PointerInput::TouchToScreen(float x, float y) const {
  const glm::vec2 units =
      _window ? glm::vec2(_window->WindowSize()) : glm::vec2(ph::Screen::Size());
  return WindowUnitsToScreen({x * units.x, y * units.y});
}

void PointerInput::HandleEvent(const SDL_Event& e) {
  ph::PointerState& pointer = _engine.System<ph::PointerState>();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive twice, also as synthetic mouse events: the finger events count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at =
          WindowUnitsToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        pointer.Press(at);
      } else {
        pointer.Release(at);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer.MoveTo(
          WindowUnitsToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
      _fingersDown.insert(e.tfinger.fingerId);
      if (!_primaryFinger && _fingersDown.size() == 1) {
        _primaryFinger = e.tfinger.fingerId;
        pointer.Press(TouchToScreen(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      // A finger left down when the first one lifted takes over as it moves, so its press
      // lands where it is, in a frame of its own.
      if (!_primaryFinger && pointer.MultiTouchEnabled() &&
          _fingersDown.count(e.tfinger.fingerId)) {
        _primaryFinger = e.tfinger.fingerId;
        pointer.Press(TouchToScreen(e.tfinger.x, e.tfinger.y));
      } else if (_primaryFinger == e.tfinger.fingerId) {
        pointer.MoveTo(TouchToScreen(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERUP:
      _fingersDown.erase(e.tfinger.fingerId);
      if (_primaryFinger != e.tfinger.fingerId) break;
      _primaryFinger.reset();
      pointer.Release(TouchToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_WINDOWEVENT:
      // The release will never arrive once focus is gone.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pointer.Release();
        _primaryFinger.reset();
        _fingersDown.clear();
      }
      break;
    default:
      break;
  }
}

}  // namespace app
