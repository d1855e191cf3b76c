#include "framework/scenes/scene_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {

std::shared_ptr<ISceneTransition> SceneManager::ChangeScene(SceneName sceneName, bool async,
                                                            bool manualActivation) {
  auto transition = std::make_shared<SceneTransition>(sceneName, async, manualActivation);
  // A synchronous change of this frame is carried out at its end; a second one would replace
  // it, leaving a transition that says Activated for a scene that is never built.
  if (_onGoingSceneTransition || GetEngine().IsSceneChangePending()) {
    transition->SetState(LoadSceneState::Error);
    ph::log::Error(kBusyMessage);
    return transition;
  }
  _onGoingSceneTransition = transition;
  _onSceneTransitionStarted.Raise(transition);

  if (async) {
    StartRoutine(LoadInBackground(transition));
    return transition;
  }
  // The engine logs why a scene cannot be loaded.
  const bool loaded = GetEngine().LoadScene(ToString(sceneName));
  transition->SetState(loaded ? LoadSceneState::Activated : LoadSceneState::Error);
  _onGoingSceneTransition.reset();
  return transition;
}

std::optional<SceneName> SceneManager::CurrentScene() const {
  return ParseSceneName(GetEngine().ActiveSceneName());
}

ph::Routine SceneManager::LoadInBackground(std::shared_ptr<SceneTransition> transition) {
  auto load = GetEngine().LoadSceneAsync(ToString(transition->SceneName()));
  if (!load) {
    // The engine has logged why.
    transition->SetState(LoadSceneState::Error);
    _onGoingSceneTransition.reset();
    co_return;
  }
  load->allowSceneActivation = transition->IsActivationAllowed();
  while (!load->isDone) {
    transition->SetLoadPercent(load->progress);
    // Read every frame, so AllowActivation() takes effect on the next one.
    load->allowSceneActivation = transition->IsActivationAllowed();
    co_await ph::NextFrame();
  }
  transition->SetLoadPercent(1.0f);
  transition->SetState(LoadSceneState::Activated);
  _onGoingSceneTransition.reset();
}

}  // namespace basalt
