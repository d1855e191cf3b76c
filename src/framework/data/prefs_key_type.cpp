#include "framework/data/prefs_key_type.h"

#include <array>
#include <utility>

namespace basalt {
namespace {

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

template <class Enum, size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum v) {
  for (const auto& [value, name] : table)
    if (value == v) return name;
  return {};
}

template <class Enum, size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, std::string_view>, N>& table,
                            std::string_view text) {
  for (const auto& [value, name] : table)
    if (name == text) return value;
  return std::nullopt;
}

}  // namespace

std::string ToString(PrefsKeyType key) {
  const std::string_view name = NameOf(kKeyNames, key);
  return name.empty() ? std::to_string(static_cast<int32_t>(key)) : std::string(name);
}

std::optional<PrefsKeyType> ParsePrefsKeyType(std::string_view name) {
  return ValueOf(kKeyNames, name);
}

std::string_view ToString(PrefsDataType type) {
  return NameOf(kDataTypeNames, type);
}

std::optional<PrefsDataType> ParsePrefsDataType(std::string_view name) {
  return ValueOf(kDataTypeNames, name);
}

}  // namespace basalt
