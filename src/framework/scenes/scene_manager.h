#pragma once
// SceneManager: the service that changes the running scene, one transition at a time.
// Scenes are the engine's registered scenes, by the SceneName's text.

#include <memory>
#include <optional>

#include "framework/scenes/scene_transition.h"
#include "framework/service.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace basalt {

class ISceneManager {
 public:
  virtual ~ISceneManager() = default;

  // async false: the engine switches at the end of this frame and the transition comes back
  // Activated (or Error for a scene that is not registered). async true: a background load;
  // with manualActivation the new scene waits for AllowActivation().
  // While another transition runs, the new one comes back in Error and nothing starts.
  virtual std::shared_ptr<ISceneTransition> ChangeScene(SceneName sceneName, bool async,
                                                        bool manualActivation) = 0;
  // The active scene, when its name is a SceneName.
  virtual std::optional<SceneName> CurrentScene() const = 0;
  // Null when no transition runs.
  virtual std::shared_ptr<ISceneTransition> OnGoingSceneTransition() const = 0;
  virtual ph::Event<std::shared_ptr<ISceneTransition>>& OnSceneTransitionStarted() = 0;
};

class SceneManager : public Service<SceneManager, ISceneManager> {
 public:
  static constexpr const char* kServiceName = "SceneManager";
  using SceneTransition = basalt::SceneTransition;

  std::shared_ptr<ISceneTransition> ChangeScene(SceneName sceneName, bool async,
                                                bool manualActivation) override;
  std::optional<SceneName> CurrentScene() const override;
  std::shared_ptr<ISceneTransition> OnGoingSceneTransition() const override {
    return _onGoingSceneTransition;
  }
  ph::Event<std::shared_ptr<ISceneTransition>>& OnSceneTransitionStarted() override {
    return _onSceneTransitionStarted;
  }

  static constexpr const char* kBusyMessage =
      "Failed to start scene transition. Another transition is in progress.";

 private:
  ph::Routine LoadInBackground(std::shared_ptr<SceneTransition> transition);

  std::shared_ptr<SceneTransition> _onGoingSceneTransition;
  ph::Event<std::shared_ptr<ISceneTransition>> _onSceneTransitionStarted;
};

}  // namespace basalt
