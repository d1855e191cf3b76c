#pragma once
// The scenes of the game, registered with the engine by name.

#include <memory>

#include "platform/core/engine.h"

namespace app {

struct Level;

inline constexpr const char* kGameSceneName = "Game";

// The game scene builds `level`'s park each time it is entered.
void RegisterGameScene(ph::Engine& engine, std::shared_ptr<const Level> level);
// What RegisterGameScene registers, for tests that build the park and add to it.
void BuildGameScene(ph::Scene& scene, const Level& level);

}  // namespace app
