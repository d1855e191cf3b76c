#pragma once
// Keys of the flow overlay and the accessibility settings, in a window, as bound in
// controls.json: by default Tab shows or hides the flow overlay, F6 switches high contrast, F7
// and F8 make the UI smaller and larger (75 to 200 %). All three are stored. True when the
// event was one of them.

#include <SDL2/SDL_events.h>

namespace ph {
class Engine;
}

namespace app {

bool HandleOverlayKeys(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
