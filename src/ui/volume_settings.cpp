/*
 * Maps each volume channel to the audio container that holds it, and reads, sets, steps and
 * formats its volume. Steps go through SetVolume, so clamping and the check for an unchanged value
 * sit in one place. CurrentVolumes alone uses the stored instances.
 */
#include "ui/volume_settings.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"

namespace ui {

namespace {

constexpr int kSteps = 10;

const basalt::IAudioSettingsContainer* Container(VolumeChannel channel) {
  switch (channel) {
    case VolumeChannel::Master:
      return &basalt::AudioSettingsManager::Instance();
    case VolumeChannel::Music:
      return basalt::AudioGroupManager::Instance().MusicGroup();
    case VolumeChannel::Effects:
      return basalt::AudioGroupManager::Instance().DefaultGroup();
  }
  // Reached only by a value outside the enumerators; callers must handle null anyway, as a group
  // may be missing.
  return nullptr;
}

}  // namespace

std::optional<VolumeStates> CurrentVolumes() {
  const auto* audio = basalt::AudioSettingsManager::StoredInstance();
  const auto* groups = basalt::AudioGroupManager::StoredInstance();
  const basalt::IAudioGroup* music = groups ? groups->MusicGroup() : nullptr;
  const basalt::IAudioGroup* effects = groups ? groups->DefaultGroup() : nullptr;
  // All or nothing: a single missing group gives nullopt.
  if (!audio || !music || !effects) return std::nullopt;
  return VolumeStates{.master = audio->Settings().Volume(),
                      .music = music->Settings().Volume(),
                      .effects = effects->Settings().Volume()};
}

float Volume(VolumeChannel channel) {
  const auto* container = Container(channel);
  // A missing container reads as full volume, and SetVolume leaves it alone.
  return container ? container->Settings().Volume() : 1.0f;
}

void SetVolume(VolumeChannel channel, float volume) {
  // NaN reads as silent rather than reaching the mixer.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  const auto* container = Container(channel);
  // Exact comparison is enough to skip repeats, such as a step up at 100 %, which arrives as 1.0
  // again.
  if (!container || container->Settings().Volume() == volume) return;
  basalt::AudioContainerExtensions::SetVolume(container, volume);
}

void StepVolume(VolumeChannel channel, int steps) {
  if (steps == 0) return;
  // Off the grid (73 %), the first step goes to the tenth on its side (80 % up, 70 % down).
  constexpr float kOnGrid = 1e-3f;
  const float tenths = std::clamp(Volume(channel), 0.0f, 1.0f) * kSteps;
  // At 73 % tenths is 7.3: up, floor gives 7 and one step makes 8; down, ceil gives 8 and one step
  // makes 7. The tolerance keeps a rounding error from costing a step: 6.9999 still counts as 7 on
  // the way up, and 7.0001 on the way down.
  const int from =
      static_cast<int>(steps > 0 ? std::floor(tenths + kOnGrid) : std::ceil(tenths - kOnGrid));
  SetVolume(channel, static_cast<float>(std::clamp(from + steps, 0, kSteps)) / kSteps);
}

std::string VolumeLabel(float volume) {
  const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // Rounds to whole per cent for display only: 0.726 shows as "73 %" while the stored volume stays
  // as it is.
  return fmt::format("{} %", std::lround(clamped * 100));
}

}  // namespace ui
