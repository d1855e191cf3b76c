/*
 * Flips the sound setting on a fresh press of the Mute binding, returning false for auto-repeats,
 * releases and other keys.
 */
#include "app/sound_key.h"

#include "platform/core/engine.h"
#include "platform/input/key_bindings.h"
#include "ui/settings_switches.h"

namespace app {

bool ToggleSoundKey(ph::Engine& engine, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0 ||
      !engine.System<ph::KeyBindings>().Matches(ph::KeyAction::Mute, event.key.keysym.scancode))
    return false;
  ui::SetSoundOn(engine, !ui::SoundOn());
  return true;
}

}  // namespace app
