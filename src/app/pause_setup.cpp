#include "app/pause_setup.h"

#include "app/controls_setup.h"
#include "platform/core/game_speed.h"
#include "platform/core/node.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/rect_transform.h"
#include "ui/label_layout.h"
#include "ui/music_row.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"
#include "ui/volume_rows.h"

namespace app {

namespace {

// x1, x2, x4 for their keys; 0 for other keys.
int SpeedOfKey(const ph::KeyBindings& keys, int scancode) {
  if (keys.Matches(ph::KeyAction::SpeedX1, scancode)) return 1;
  if (keys.Matches(ph::KeyAction::SpeedX2, scancode)) return 2;
  if (keys.Matches(ph::KeyAction::SpeedX4, scancode)) return 4;
  return 0;
}

// The menu without a mouse: up and down (the walking keys, the arrows, a d-pad) move the
// highlight, left and right step a row that steps (a volume), Enter, Space or A click it,
// Backspace or B go back.
bool NavigateMenu(ui::PauseMenu& menu, const ph::KeyBindings& keys, const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERBUTTONDOWN) {
    switch (event.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        menu.MoveSelection(-1);
        return true;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        menu.MoveSelection(1);
        return true;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return menu.StepSelected(-1);
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return menu.StepSelected(1);
      case SDL_CONTROLLER_BUTTON_A:
        menu.ClickSelected();
        return true;
      case SDL_CONTROLLER_BUTTON_B:
        menu.Back();
        return true;
      default:
        return false;
    }
  }
  if (event.type != SDL_KEYDOWN) return false;
  const int code = event.key.keysym.scancode;
  // Each press acts once, the arrows' too: a walking key held as the menu opens sends only
  // repeats, which would otherwise run the highlight round the page.
  const bool press = event.key.repeat == 0;
  if (code == SDL_SCANCODE_UP || keys.Matches(ph::KeyAction::MoveUp, code)) {
    if (press) menu.MoveSelection(-1);
  } else if (code == SDL_SCANCODE_DOWN || keys.Matches(ph::KeyAction::MoveDown, code)) {
    if (press) menu.MoveSelection(1);
  } else if (code == SDL_SCANCODE_LEFT || keys.Matches(ph::KeyAction::MoveLeft, code)) {
    return press && menu.StepSelected(-1);
  } else if (code == SDL_SCANCODE_RIGHT || keys.Matches(ph::KeyAction::MoveRight, code)) {
    return press && menu.StepSelected(1);
  } else if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
             code == SDL_SCANCODE_SPACE) {
    if (press) menu.ClickSelected();
  } else if (code == SDL_SCANCODE_BACKSPACE) {
    if (press) menu.Back();
  } else {
    return false;
  }
  return true;
}

}  // namespace

ui::PauseMenu& AddPauseMenu(ph::Scene& scene) {
  ph::Engine& engine = scene.GetEngine();
  ui::PauseMenu& menu = ui::BuildPauseMenu(engine);
  menu.OnQuit().Subscribe([&engine] { engine.System<QuitRequest>().requested = true; }).Release();
  ui::AddMusicRow(menu);
  ui::AddVolumeRows(menu);
  AddControlsRows(menu, engine);
  // The game speed in the top-right corner stays clear of the world labels.
  auto* labels = engine.FindComponent<ui::LabelLayout>(true);
  ph::Node* speed = menu.GetNode().FindChild("GameSpeed");
  if (labels && speed) labels->AddKeepOut(speed->GetComponent<ph::ui::RectTransform>());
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
  if (menu && menu->IsOpen() && NavigateMenu(*menu, keys, event)) return true;
  if (!key) return false;
  const int speed = SpeedOfKey(keys, event.key.keysym.scancode);
  if (speed == 0) return false;
  engine.System<ph::GameSpeed>().SetSpeed(speed);
  return true;
}

}  // namespace app
