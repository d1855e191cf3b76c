#include "app/sound_key.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_settings_manager.h"
#include "platform/core/engine.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/toggle.h"
#include "ui/sound_toggle_button.h"

namespace app {

bool ToggleSoundKey(ph::Engine& engine, const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0 ||
      !engine.System<ph::KeyBindings>().Matches(ph::KeyAction::Mute, event.key.keysym.scancode))
    return false;
  // Through the toggle once it listens (from its first frame), so the icon follows.
  ui::SoundToggleButton* sound = engine.FindComponent<ui::SoundToggleButton>(true);
  ph::ui::Toggle* toggle = sound ? sound->GetToggle() : nullptr;
  if (toggle && sound->HasStarted()) {
    toggle->SetIsOn(!toggle->IsOn());
  } else {
    basalt::IAudioSettingsManager& audio = basalt::AudioSettingsManager::Instance();
    basalt::AudioContainerExtensions::SetMute(&audio, !audio.Settings().Mute());
  }
  return true;
}

}  // namespace app
