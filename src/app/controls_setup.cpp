/*
 * Connects the key bindings to their file, to the pause menu and to SDL's key events. A click on
 * an action's row starts a capture in KeyBindings; the next key press passes through
 * HandleKeyCapture, which binds it and refreshes the rows. Changes to the bindings are saved by
 * the handler that SetUpControls subscribes.
 */
#include "app/controls_setup.h"

#include <string>

#include "app/controls_file.h"
#include "platform/core/log.h"
#include "platform/input/key_bindings.h"
#include "ui/pause_menu.h"

namespace app {

void SetUpControls(ph::Engine& engine, const std::filesystem::path& dataDir) {
  auto& keys = engine.System<ph::KeyBindings>();
  const std::filesystem::path file = dataDir / kControlsFileName;
  ReadControls(file, keys);
  // Subscribed after the read, so loading the file does not write it back through this handler.
  // The path is captured by value because the handler outlives this call.
  keys.OnChanged()
      .Subscribe([&keys, file] {
        std::string error;
        if (!WriteControls(file, keys, error)) ph::log::Error(error);
      })
      .Release();
}

void AddControlsRows(ui::PauseMenu& menu, ph::Engine& engine) {
  using Page = ui::PauseMenu::Page;
  ph::Ref<ui::PauseMenu> menuRef(menu);
  menu.AddSettingsRow({"Controls", [] { return std::string("Change"); },
                       [menuRef] {
                         if (auto* m = menuRef.Get()) m->ShowPage(Page::Controls);
                       }});
  auto& keys = engine.System<ph::KeyBindings>();
  for (ph::KeyAction action : ph::AllKeyActions()) {
    // The value is a function, so the row can switch between the prompt and the key names when it
    // is refreshed.
    menu.AddRow(Page::Controls, {std::string(ph::KeyActionLabel(action)),
                                 [&keys, action] {
                                   return keys.Capturing() == action ? std::string("Press a key")
                                                                     : keys.KeyNames(action);
                                 },
                                 [&keys, action] { keys.BeginCapture(action); }});
  }
  menu.AddRow(Page::Controls, {"All keys", [] { return std::string("Reset"); },
                               [&keys] {
                                 // A row still waiting for a key would otherwise take the next
                                 // press and undo part of the reset.
                                 keys.CancelCapture();
                                 keys.ResetAll();
                               }});
}

bool HandleKeyCapture(ph::Engine& engine, const SDL_Event& event) {
  // Auto-repeat is left out, so a key held down since before the click is not taken as the choice.
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
  auto& keys = engine.System<ph::KeyBindings>();
  auto* menu = engine.FindComponent<ui::PauseMenu>(true);
  // Only the controls page waits for a key: one left behind is forgotten.
  if (!menu || !menu->IsOpen() || menu->CurrentPage() != ui::PauseMenu::Page::Controls)
    keys.CancelCapture();
  if (!keys.Capture(event.key.keysym.scancode)) return false;
  menu->RefreshRows();
  return true;
}

}  // namespace app
