#include "app/pause_setup.h"

#include "app/controls_setup.h"
#include "platform/core/game_speed.h"
#include "platform/input/key_bindings.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"

namespace app {

namespace {

// x1, x2, x4 for their keys; 0 for other keys.
int SpeedOfKey(const ph::KeyBindings& keys, int scancode) {
  if (keys.Matches(ph::KeyAction::SpeedX1, scancode)) return 1;
  if (keys.Matches(ph::KeyAction::SpeedX2, scancode)) return 2;
  if (keys.Matches(ph::KeyAction::SpeedX4, scancode)) return 4;
  return 0;
}

}  // namespace

ui::PauseMenu& AddPauseMenu(ph::Scene& scene) {
  ph::Engine& engine = scene.GetEngine();
  ui::PauseMenu& menu = ui::BuildPauseMenu(engine);
  menu.OnQuit().Subscribe([&engine] { engine.System<QuitRequest>().requested = true; }).Release();
  AddControlsRows(menu, engine);
  return menu;
}

bool HandlePauseKeys(ph::Engine& engine, const SDL_Event& event) {
  ui::PauseMenu* menu = engine.FindComponent<ui::PauseMenu>(true);
  const auto& keys = engine.System<ph::KeyBindings>();
  const bool start =
      event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_START;
  const bool key = event.type == SDL_KEYDOWN && event.key.repeat == 0;
  if (start || (key && keys.Matches(ph::KeyAction::Pause, event.key.keysym.scancode))) {
    if (!menu) return false;
    menu->Toggle();
    return true;
  }
  if (!key) return false;
  const int speed = SpeedOfKey(keys, event.key.keysym.scancode);
  if (speed == 0) return false;
  engine.System<ph::GameSpeed>().SetSpeed(speed);
  return true;
}

}  // namespace app
