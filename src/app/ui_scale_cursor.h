#pragma once
// UiScaleCursor: the mouse pointer at the player's UI size. The system's pointer does not grow
// with the game's UI, so at any size but 100 % the window shows an arrow of the game's own,
// 20 pixels tall at 100 % and scaled with the UI, made again at each change. At 100 % it is the
// system's pointer, which may already be the size the player chose for the desktop.

#include <SDL2/SDL_mouse.h>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/render/image.h"

namespace app {

// The arrow at `scale` (1 for 100 %): white with a dark rim, its tip (the hot spot) at the
// top-left pixel.
ph::Image ArrowCursorImage(float scale);

class UiScaleCursor : public ph::Component {
 protected:
  void Awake() override;
  // From the first frame, when the window is open.
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();

  SDL_Cursor* _cursor = nullptr;
  ph::Subscription _onUiScale;
};

}  // namespace app
