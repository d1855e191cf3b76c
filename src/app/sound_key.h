#pragma once
// The desktop key for sound: M switches the sound on and off, as a press on the settings
// bar's sound toggle would (the toggle and its icon stay in step, the master mute is stored).

#include <SDL2/SDL_events.h>

namespace ph {
class Engine;
}

namespace app {

// True when the event was the sound key.
bool ToggleSoundKey(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
