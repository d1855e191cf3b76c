/*
 * Translates the key and data type enumerations to text and back. Each enumeration has one
 * constant table that serves both directions, so a name that is written can also be parsed.
 */
#include "framework/data/prefs_key_type.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace basalt {
namespace {

// These strings are the store keys: after a change of spelling, values saved under the old one are
// no longer found. A new enumerator needs a row here and a larger array size.
constexpr std::array<std::pair<PrefsKeyType, std::string_view>, 8> kKeyNames{{
    {PrefsKeyType::AudioMasterVolume, "AudioMasterVolume"},
    {PrefsKeyType::AudioMusicVolume, "AudioMusicVolume"},
    {PrefsKeyType::AudioDefaultVolume, "AudioDefaultVolume"},
    {PrefsKeyType::AudioMasterMuted, "AudioMasterMuted"},
    {PrefsKeyType::AudioMusicMuted, "AudioMusicMuted"},
    {PrefsKeyType::AudioDefaultMuted, "AudioDefaultMuted"},
    {PrefsKeyType::VibroEnabled, "VibroEnabled"},
    {PrefsKeyType::TutorialComplete, "TutorialComplete"},
}};

constexpr std::array<std::pair<PrefsDataType, std::string_view>, 5> kDataTypeNames{{
    {PrefsDataType::Int, "Int"},
    {PrefsDataType::Float, "Float"},
    {PrefsDataType::String, "String"},
    {PrefsDataType::Bool, "Bool"},
    {PrefsDataType::Json, "Json"},
}};

}  // namespace

// A key without a row falls back to its number, so the value 42 gives "42", which
// ParsePrefsKeyType does not accept.
std::string ToString(PrefsKeyType key) {
  const std::string_view name = ph::EnumName(kKeyNames, key);
  return name.empty() ? std::to_string(static_cast<int32_t>(key)) : std::string(name);
}

std::optional<PrefsKeyType> ParsePrefsKeyType(std::string_view name) {
  return ph::EnumFromName(kKeyNames, name);
}

std::string_view ToString(PrefsDataType type) {
  return ph::EnumName(kDataTypeNames, type);
}

std::optional<PrefsDataType> ParsePrefsDataType(std::string_view name) {
  return ph::EnumFromName(kDataTypeNames, name);
}

}  // namespace basalt
