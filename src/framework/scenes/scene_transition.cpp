/*
 * Changes a transition's state and progress, raising an event only when the stored value changes.
 */
#include "framework/scenes/scene_transition.h"

#include <algorithm>

namespace basalt {

void SceneTransition::SetState(LoadSceneState state) {
  if (IsComplete() || state == _state) return;
  // Stored before the event, so handlers that read State() see the new value.
  _state = state;
  _onStateChanged.Raise(state);
}

void SceneTransition::SetLoadPercent(float percent) {
  percent = std::clamp(percent, 0.0f, 1.0f);
  if (percent == _loadPercent) return;
  _loadPercent = percent;
  _onLoadingPercentChanged.Raise(percent);
}

}  // namespace basalt
