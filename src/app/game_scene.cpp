#include "app/game_scene.h"

#include "app/park_level.h"

namespace app {

void BuildGameScene(ph::Scene& scene) {
  BuildParkLevel(scene);
}

void RegisterGameScene(ph::Engine& engine) {
  engine.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace app
