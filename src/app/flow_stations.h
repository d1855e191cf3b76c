#pragma once
// The flow overlay of the game scene: a FlowMeter over the park's stations (the bus stops, the
// ticket buildings, the rides) and the HUD's FlowOverlay that shows it. Called once the park is
// built; it finds the stations by their components, so the level's layout stays its own.

namespace ph {
class Scene;
}

namespace app {

void BuildFlowOverlay(ph::Scene& scene);

}  // namespace app
