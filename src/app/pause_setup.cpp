#include "app/pause_setup.h"

#include "platform/core/game_speed.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"

namespace app {

namespace {

// 1, 2, 3 (and the keypad's): x1, x2, x4; 0 for other keys.
int SpeedOfKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_1:
    case SDLK_KP_1:
      return 1;
    case SDLK_2:
    case SDLK_KP_2:
      return 2;
    case SDLK_3:
    case SDLK_KP_3:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

ui::PauseMenu& AddPauseMenu(ph::Scene& scene) {
  ph::Engine& engine = scene.GetEngine();
  ui::PauseMenu& menu = ui::BuildPauseMenu(engine);
  menu.OnQuit().Subscribe([&engine] { engine.System<QuitRequest>().requested = true; }).Release();
  return menu;
}

bool HandlePauseKeys(ph::Engine& engine, const SDL_Event& event) {
  ui::PauseMenu* menu = engine.FindComponent<ui::PauseMenu>(true);
  const bool start =
      event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_START;
  const bool key = event.type == SDL_KEYDOWN && event.key.repeat == 0;
  if (start || (key && event.key.keysym.sym == SDLK_ESCAPE)) {
    if (!menu) return false;
    menu->Toggle();
    return true;
  }
  if (!key) return false;
  const int speed = SpeedOfKey(event.key.keysym.sym);
  if (speed == 0) return false;
  engine.System<ph::GameSpeed>().SetSpeed(speed);
  if (menu) menu->RefreshRows();
  return true;
}

}  // namespace app
