#pragma once
// The player's three volumes, read and set as the pause menu's rows and replays set them: the
// master layer (every sound), the "Music" group and the "Default" group (the effects and the
// park's ambience). The audio settings service applies each change at once and stores it.
// The rows step in tenths; a volume set elsewhere (a replay, an edited save) is shown and
// stepped from as it stands.

#include <optional>
#include <string>

namespace ui {

enum class VolumeChannel { Master, Music, Effects };

struct VolumeStates {
  float master = 1;
  float music = 1;
  float effects = 1;
  bool operator==(const VolumeStates&) const = default;
};

// The volumes as they stand; nullopt while a service holding one is not yet set up (reading
// creates none).
std::optional<VolumeStates> CurrentVolumes();

float Volume(VolumeChannel channel);
// Clamped to 0..1; changes nothing when the volume already stands so.
void SetVolume(VolumeChannel channel, float volume);
// `steps` tenths up (or down) within 0..1; from between two tenths the first step goes to the
// one on its side.
void StepVolume(VolumeChannel channel, int steps);
// "70 %".
std::string VolumeLabel(float volume);

}  // namespace ui
