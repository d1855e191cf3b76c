#include "app/game_scene.h"

#include "app/flow_stations.h"
#include "app/level.h"
#include "app/park_level.h"
#include "app/pause_setup.h"
#include "framework/audio/soundscape.h"
#include "ui/accessibility_rows.h"

namespace app {

void BuildGameScene(ph::Scene& scene, const Level& level) {
  BuildParkLevel(scene, level);
  ui::AddAccessibilityRows(AddPauseMenu(scene), scene.GetEngine());
  BuildFlowOverlay(scene);
  basalt::Soundscape::Create(scene);
}

void RegisterGameScene(ph::Engine& engine, std::shared_ptr<const Level> level) {
  engine.RegisterScene(kGameSceneName,
                       [level](ph::Scene& scene) { BuildGameScene(scene, *level); });
}

}  // namespace app
