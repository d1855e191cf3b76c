#pragma once
// Desktop keys for the upgrade panel: while it is open, 1 and 2 (or the keys bound to the two
// upgrades, or a game controller's A and B) press its two buttons, as a click on them would.

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/core/engine.h"

namespace app {

// The panel's buttons (1 or 2) the keys pressed since the replay recorder last looked. A tap
// on a button is in a recording as a pointer event; a key's press is not, so the recorder
// makes this list and writes each press down.
struct UpgradeKeyPresses : ph::EngineSystem {
  explicit UpgradeKeyPresses(ph::Engine&) {}
  std::vector<int> buttons;
};

// True when the event pressed a button of the panel.
bool PressUpgradeButton(ph::Engine& engine, const SDL_Event& event);

}  // namespace app
