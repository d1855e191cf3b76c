#pragma once
// The framework's own stored keys and the enumerations that describe a stored key. The store
// key of a PrefsKeyType is its enumerator name, so the names below are part of the save format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basalt {

enum class PrefsKeyType : int32_t {
  AudioMasterVolume = 0,
  AudioMusicVolume = 1,
  AudioDefaultVolume = 2,
  AudioMasterMuted = 3,
  AudioMusicMuted = 4,
  AudioDefaultMuted = 5,
  VibroEnabled = 6,
  TutorialComplete = 7,
};

enum class PrefsDataType : int32_t { Int = 0, Float = 1, String = 2, Bool = 3, Json = 4 };

enum class PrefsContainerType : int32_t { Open = 0, Encrypted = 1 };

// The enumerator name ("AudioMasterVolume"); the decimal number for a value outside the
// enumeration, so that such a key still has a store key of its own.
std::string ToString(PrefsKeyType key);
// Exact enumerator name only: no trimming, no case folding, no numbers.
std::optional<PrefsKeyType> ParsePrefsKeyType(std::string_view name);

std::string_view ToString(PrefsDataType type);
std::optional<PrefsDataType> ParsePrefsDataType(std::string_view name);

}  // namespace basalt
