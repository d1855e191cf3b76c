#pragma once
// What lies beyond the hedges: grass to the horizon, a belt of trees and low hills, so that a
// camera drawn far back never shows where the world ends. Only looks: no colliders, and no
// draws of the game's random source (a replay's visitors stay the same).

#include "app/level.h"
#include "platform/core/scene.h"

namespace app {

void BuildBackdrop(ph::Scene& scene, const GroundsConfig& grounds);

}  // namespace app
