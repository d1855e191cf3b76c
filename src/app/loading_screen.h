#pragma once
// LoadingScreen: what the player sees while the game boots: the game's name on a plain
// backdrop and a bar that follows the running scene transition's LoadPercent. It lives on a
// persistent canvas made before the boot scene, so it stays through the change of scene; once
// the transition it followed is over it fades out and removes its node.
//
//   app::LoadingScreen::Create(engine);  // before entering the boot scene

#include <memory>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace basalt {
class ISceneTransition;
}

namespace app {

class LoadingScreen : public ph::Component {
 public:
  static constexpr const char* kTitle = "Parkhand";
  static constexpr float kFadeSeconds = 0.3f;

  // A persistent canvas, drawn over everything else, carrying the screen.
  static LoadingScreen& Create(ph::Engine& engine);

  // What the bar shows, 0 to 1.
  float Progress() const;
  float Alpha() const { return _group ? _group->Alpha() : 0.0f; }
  bool IsFading() const { return _fading; }

 protected:
  void Update() override;

 private:
  void Build();

  ph::Ref<ph::ui::Image> _fill;
  ph::Ref<ph::ui::CanvasGroup> _group;
  std::shared_ptr<basalt::ISceneTransition> _transition;
  bool _fading = false;
};

}  // namespace app
