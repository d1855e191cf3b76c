#pragma once
// The player's on/off switches (sound, vibration, music), read and set the way the settings
// bar's toggles and the pause menu's rows set them: through the HUD's toggle once it listens,
// so its icon follows, else straight on the service. The services store each change.

#include <optional>

namespace ph {
class Engine;
}

namespace ui {

struct SwitchStates {
  bool sound = true;
  bool vibration = true;
  bool music = true;
  bool operator==(const SwitchStates&) const = default;
};

// The switches as they stand; nullopt while a service holding one is not yet set up (reading
// creates none).
std::optional<SwitchStates> CurrentSwitches();

bool SoundOn();
bool VibrationOn();
bool MusicOn();

// Each changes nothing when the switch already stands so.
void SetSoundOn(ph::Engine& engine, bool on);
void SetVibrationOn(ph::Engine& engine, bool on);
void SetMusicOn(bool on);

}  // namespace ui
