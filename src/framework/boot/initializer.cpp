/*
 * Runs the boot in two stages. Start reads the settings, marks the run as booted and creates the
 * services in one go; the LoadFirstScene routine then picks the first scene, waits for the loading
 * step and changes scene. A LoadPlan carries the needed settings from one stage to the other. The
 * booted flag in BootState is shared by the initializers of one engine, and whichever reaches
 * Start first does the boot.
 */
#include "framework/boot/initializer.h"

#include "framework/basalt_settings.h"
#include "framework/boot/scene_loading_condition.h"
#include "framework/boot/service_initializer.h"
#include "framework/scenes/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

// The run's "boot has happened" flag. It lives with the engine, so every engine (every test)
// starts a fresh run.
struct BootState : ph::EngineSystem {
  explicit BootState(ph::Engine&) {}
  bool isInitialized = false;
};

}  // namespace

Initializer::Initializer() : Initializer(ServiceList::Default()) {}

Initializer::Initializer(ServiceList services) : _services(std::move(services)) {}

bool Initializer::IsInitialized(ph::Engine& engine) {
  // No BootState yet counts as not booted; Start is what creates it.
  const BootState* state = engine.FindSystem<BootState>();
  return state && state->isInitialized;
}

void Initializer::RemoveSelf() {
  GetNode().SetActive(false);
  GetEngine().Destroy(GetNode());
}

void Initializer::Awake() {
  // Catches an initializer made after the boot; Start checks again because two may both wake
  // before either has started.
  if (IsInitialized(GetEngine())) RemoveSelf();
}

void Initializer::Start() {
  ph::Engine& engine = GetEngine();
  // Two initializers in the very first boot scene: only the first one boots.
  if (IsInitialized(engine)) {
    RemoveSelf();
    return;
  }
  const BasaltSettings& settings = BasaltSettings::Instance();
  // Set before the services are made and the routine starts, so a second initializer backs off
  // even while loading is still going on.
  engine.System<BootState>().isInitialized = true;
  engine.GetClock().targetFrameRate = kTargetFrameRate;

  // Copied by value: the routine outlives this call, and the loaded settings may be replaced or
  // dropped meanwhile.
  LoadPlan plan;
  plan.firstScene = settings.sceneManagement.firstScene;
  plan.firstSceneLoadCondition = settings.sceneManagement.firstSceneLoadCondition;
  plan.mainAppInitializer = settings.initialization.mainAppInitializer;
  plan.preloadFirstScene = settings.sceneManagement.preloadFirstScene;

  // No look for existing instances: a service an accessor created earlier makes the new copy
  // remove itself.
  for (const auto& [name, create] : _services.Entries()) {
    ph::Node& node = engine.CreateNode(name);
    create(node);
  }

  // Started after the loop because the routine uses the SceneManager.
  _load = StartRoutine(LoadFirstScene(std::move(plan)));
}

SceneName Initializer::ChooseFirstScene(const LoadPlan& plan) {
  ph::Engine& engine = GetEngine();
  const ph::Template* t = BasaltSettings::FindTemplate(engine, plan.firstSceneLoadCondition,
                                                       "sceneManagement.firstSceneLoadCondition");
  // An empty name and an unknown one both end here, with the configured scene.
  if (!t) return plan.firstScene;
  ph::Node& copy = engine.Instantiate(*t);
  SceneName scene = plan.firstScene;
  if (SceneLoadingCondition* condition = copy.GetComponentInChildren<SceneLoadingCondition>(true)) {
    scene = condition->GetSceneName();
  } else {
    ph::log::Error("BasaltSettings: template '" + plan.firstSceneLoadCondition +
                   "' named by 'sceneManagement.firstSceneLoadCondition' carries no scene "
                   "loading condition; using sceneManagement.firstScene.");
  }
  // The copy is needed just for its answer, which has been taken by now.
  engine.Destroy(copy);
  return scene;
}

ph::Routine Initializer::LoadFirstScene(LoadPlan plan) {
  ph::Engine& engine = GetEngine();
  const SceneName firstScene = ChooseFirstScene(plan);

  // Stays null unless preloading; the end of the routine tests the same flag before using it.
  std::shared_ptr<ISceneTransition> kept;
  if (plan.preloadFirstScene) kept = SceneManager::Instance().ChangeScene(firstScene, true, true);

  if (const ph::Template* t = BasaltSettings::FindTemplate(engine, plan.mainAppInitializer,
                                                           "initialization.mainAppInitializer")) {
    ph::Node& copy = engine.Instantiate(*t);
    if (ServiceInitializer* step = copy.GetComponentInChildren<ServiceInitializer>(true)) {
      // The step may be destroyed during the wait, so it is watched through a Ref, not the raw
      // pointer.
      ph::Ref<ServiceInitializer> loading(*step);
      step->StartLoad(*this);
      // A destroyed step ends the wait too; otherwise the boot would never reach the first scene.
      // The Ref is tested before IsLoaded is called on it.
      co_await ph::WaitUntil([loading] { return !loading || loading->IsLoaded(); });
      if (!loading)
        ph::log::Warning("Initializer: the loading step was destroyed before it was done.");
    } else {
      ph::log::Error("BasaltSettings: template '" + plan.mainAppInitializer +
                     "' named by 'initialization.mainAppInitializer' carries no service "
                     "initializer; the loading step is skipped.");
      engine.Destroy(copy);
    }
  }

  if (plan.preloadFirstScene) {
    kept->AllowActivation();
  } else {
    SceneManager::Instance().ChangeScene(firstScene, true, false);
  }
}

}  // namespace basalt
