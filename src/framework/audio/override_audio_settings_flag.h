#pragma once
// Which of its group's values a stream ignores; its own and the master values still apply.

#include <cstdint>

namespace basalt {

enum class OverrideAudioSettingsFlag : uint8_t {
  None = 0,
  Volume = 1,
  Mute = 2,
  Pause = 4,
  Pitch = 8,
};

constexpr OverrideAudioSettingsFlag operator|(OverrideAudioSettingsFlag a,
                                              OverrideAudioSettingsFlag b) {
  return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr OverrideAudioSettingsFlag operator&(OverrideAudioSettingsFlag a,
                                              OverrideAudioSettingsFlag b) {
  return static_cast<OverrideAudioSettingsFlag>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool HasFlag(OverrideAudioSettingsFlag flags, OverrideAudioSettingsFlag flag) {
  return (flags & flag) == flag && flag != OverrideAudioSettingsFlag::None;
}

}  // namespace basalt
