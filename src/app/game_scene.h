#pragma once
// The scenes of the game, registered with the engine by name.

#include "platform/core/engine.h"

namespace app {

inline constexpr const char* kGameSceneName = "Game";

void RegisterGameScene(ph::Engine& engine);
// What RegisterGameScene registers, for tests that build the park and add to it.
void BuildGameScene(ph::Scene& scene);

}  // namespace app
