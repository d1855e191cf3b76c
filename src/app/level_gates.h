#pragma once
// The level's gates: each keeps a zone or a building switched off until its condition holds
// (a zone bought, the bus stop's upgrades at their top, the tutorial complete).

#include "app/tutorial_level.h"

namespace app {

struct Level;

// After the rides, the tutorial and every zone are built.
void BuildGates(ph::Scene& scene, const Level& level, const TutorialParts& parts);

}  // namespace app
