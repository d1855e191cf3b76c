#pragma once
// Desktop keys for the upgrade panel: while it is open, 1 and 2 (or the keys bound to the two
// upgrades, or a game controller's A and B) press its two buttons, as a click on them would.

#include <SDL2/SDL_events.h>

namespace ph {
class Engine;
}

namespace app {

// True when the event pressed a button of the panel.
bool PressUpgradeButton(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
