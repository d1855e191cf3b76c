/*
 * Registers a builder that, on each run, lays out the park and then adds the pause menu, flow
 * overlay and soundscape to the same scene.
 */
#include "app/game_scene.h"

#include "app/flow_stations.h"
#include "app/level.h"
#include "app/park_level.h"
#include "app/pause_setup.h"
#include "framework/audio/soundscape.h"
#include "park/customer_queue.h"
#include "platform/core/scene.h"
#include "ui/accessibility_rows.h"
#include "ui/label_layout.h"

namespace app {

namespace {

// The stations' labels keep off every queue's slot marks.
void KeepLabelsOffQueues(ph::Scene& scene) {
  auto* labels = scene.FindComponent<ui::LabelLayout>(true);
  if (!labels) return;
  for (park::CustomerQueue* queue : scene.FindComponents<park::CustomerQueue>(true))
    labels->AddGroundKeepOut(ph::Ref<park::CustomerQueue>(*queue));
}

}  // namespace

void BuildGameScene(ph::Scene& scene, const Level& level) {
  BuildParkLevel(scene, level);
  // Searches the scene for the label layout and the queues, so it has to run once the park stands.
  KeepLabelsOffQueues(scene);
  ui::AddAccessibilityRows(AddPauseMenu(scene), scene.GetEngine());
  BuildFlowOverlay(scene);
  basalt::Soundscape::Create(scene);
}

void RegisterGameScene(ph::Engine& engine, std::shared_ptr<const Level> level) {
  // The lambda's own shared_ptr keeps the level alive for later entries.
  engine.RegisterScene(kGameSceneName,
                       [level](ph::Scene& scene) { BuildGameScene(scene, *level); });
}

}  // namespace app
