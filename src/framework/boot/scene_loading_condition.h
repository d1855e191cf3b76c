#pragma once
// SceneLoadingCondition: decides the first scene after boot instead of the settings'
// `firstScene`. The settings name a template whose node carries one
// (`sceneManagement.firstSceneLoadCondition`).

#include "framework/scenes/scene_name.h"
#include "platform/core/component.h"

namespace basalt {

class SceneLoadingCondition : public ph::Component {
 public:
  virtual SceneName GetSceneName() = 0;
};

}  // namespace basalt
