#include "app/game_scene.h"

namespace app {

void RegisterGameScene(ph::Engine& engine) {
  engine.RegisterScene(kGameSceneName, [](ph::Scene& scene) {
    // The park is built here, one builder per building.
    scene.CreateNode("Level");
  });
}

}  // namespace app
