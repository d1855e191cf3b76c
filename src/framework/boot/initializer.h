#pragma once
// Initializer: the component of the boot scene. Before its first frame it reads the settings,
// sets the frame rate to 60, creates the services in the boot order (each on a node named
// after it), runs the application's loading step if one is configured, and changes to the
// first scene in the background. The boot runs once per run: an Initializer created after
// that (the boot scene entered again) removes its own node and does nothing.

#include <memory>
#include <string>

#include "framework/boot/service_list.h"
#include "framework/scenes/scene_name.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace ph {
class Engine;
}

namespace basalt {

class Initializer : public ph::Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  // Creates the services of ServiceList::Default().
  Initializer();
  explicit Initializer(ServiceList services);

  // Whether a boot already ran in this engine (the run).
  static bool IsInitialized(ph::Engine& engine);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // What the load routine keeps from the settings read at its start.
  struct LoadPlan {
    SceneName firstScene = SceneName::Game;
    std::string firstSceneLoadCondition;
    std::string mainAppInitializer;
    bool preloadFirstScene = false;
  };

  void RemoveSelf();
  SceneName ChooseFirstScene(const LoadPlan& plan);
  ph::Routine LoadFirstScene(LoadPlan plan);

  ServiceList _services;
  ph::RoutineHandle _load;
};

}  // namespace basalt
