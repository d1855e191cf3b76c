#pragma once
// A scene change in progress, kept by whoever asked for it: its state, its load progress and,
// for a load with manual activation, the caller's permission for the new scene to take over.
// A transition goes from OnGoing to Activated or Error, once.

#include "framework/scenes/load_scene_state.h"
#include "framework/scenes/scene_name.h"
#include "platform/core/event.h"

namespace basalt {

class ISceneTransition {
 public:
  virtual ~ISceneTransition() = default;

  virtual basalt::SceneName SceneName() const = 0;
  virtual bool Async() const = 0;
  virtual bool IsManuallyActivated() const = 0;
  virtual bool IsActivationAllowed() const = 0;
  // 0 to 1.
  virtual float LoadPercent() const = 0;
  virtual LoadSceneState State() const = 0;
  virtual bool IsComplete() const = 0;
  // Lets a manually activated load take over once loaded (from the next frame on).
  virtual void AllowActivation() = 0;

  virtual ph::Event<LoadSceneState>& OnStateChanged() = 0;
  // Raised with each new LoadPercent of a background load.
  virtual ph::Event<float>& OnLoadingPercentChanged() = 0;
};

class SceneTransition : public ISceneTransition {
 public:
  SceneTransition(basalt::SceneName sceneName, bool async, bool manualActivation)
      : _sceneName(sceneName),
        _async(async),
        _isManuallyActivated(manualActivation),
        _isActivationAllowed(!manualActivation) {}

  basalt::SceneName SceneName() const override { return _sceneName; }
  bool Async() const override { return _async; }
  bool IsManuallyActivated() const override { return _isManuallyActivated; }
  bool IsActivationAllowed() const override { return _isActivationAllowed; }
  float LoadPercent() const override { return _loadPercent; }
  LoadSceneState State() const override { return _state; }
  bool IsComplete() const override { return _state != LoadSceneState::OnGoing; }
  void AllowActivation() override { _isActivationAllowed = true; }

  ph::Event<LoadSceneState>& OnStateChanged() override { return _onStateChanged; }
  ph::Event<float>& OnLoadingPercentChanged() override { return _onLoadingPercentChanged; }

  // The only way the state changes. A finished transition stays as it ended.
  void SetState(LoadSceneState state);
  void SetLoadPercent(float percent);

 private:
  basalt::SceneName _sceneName;
  bool _async;
  bool _isManuallyActivated;
  bool _isActivationAllowed;
  float _loadPercent = 0;
  LoadSceneState _state = LoadSceneState::OnGoing;
  ph::Event<LoadSceneState> _onStateChanged;
  ph::Event<float> _onLoadingPercentChanged;
};

}  // namespace basalt
