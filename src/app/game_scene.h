#pragma once
// The scenes of the game, registered with the engine by name.

#include "platform/core/engine.h"

namespace app {

inline constexpr const char* kGameSceneName = "Game";

void RegisterGameScene(ph::Engine& engine);

}  // namespace app
