/*
 * Builds descriptions of stored keys and names their types. The static Get functions return a
 * PrefsKey, not a stored value: each uses Make for the shared fields, then fills the default field
 * of its own type if a default was passed. No store is touched here.
 */
#include "framework/data/prefs_key.h"

#include <cctype>
#include <utility>

namespace basalt {
namespace {

// Fields not set here keep the struct's initialisers, so a Json key made without a default still
// holds the "{\n}" text, but with defaultValuePresent false.
PrefsKey Make(std::string name, PrefsDataType type, bool encrypted, bool defaultPresent) {
  PrefsKey key;
  key.name = std::move(name);
  key.dataType = type;
  key.isEncrypted = encrypted;
  key.defaultValuePresent = defaultPresent;
  return key;
}

}  // namespace

std::string PrefsKey::PrefsType() const {
  switch (dataType) {
    case PrefsDataType::Bool:
      return "Int";
    case PrefsDataType::Json:
      return "String";
    default:
      return std::string(ToString(dataType));
  }
}

// A Json key gives jsonType unchanged, even when empty. A Bool key gives "bool" here, although
// PrefsType gives "Int".
std::string PrefsKey::TypeAsString() const {
  if (IsJson()) return jsonType;
  std::string text(ToString(dataType));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A passed default of 0 still counts as present; only an empty optional clears the flag.
PrefsKey PrefsKey::GetInt(std::string name, std::optional<int32_t> defaultValue, bool encrypted) {
  PrefsKey key = Make(std::move(name), PrefsDataType::Int, encrypted, defaultValue.has_value());
  if (defaultValue) key.defaultValueInt = *defaultValue;
  return key;
}

PrefsKey PrefsKey::GetFloat(std::string name, std::optional<float> defaultValue, bool encrypted) {
  PrefsKey key = Make(std::move(name), PrefsDataType::Float, encrypted, defaultValue.has_value());
  if (defaultValue) key.defaultValueFloat = *defaultValue;
  return key;
}

PrefsKey PrefsKey::GetBool(std::string name, std::optional<bool> defaultValue, bool encrypted) {
  PrefsKey key = Make(std::move(name), PrefsDataType::Bool, encrypted, defaultValue.has_value());
  if (defaultValue) key.defaultValueBool = *defaultValue;
  return key;
}

PrefsKey PrefsKey::GetString(std::string name, std::optional<std::string> defaultValue,
                             bool encrypted) {
  PrefsKey key = Make(std::move(name), PrefsDataType::String, encrypted, defaultValue.has_value());
  if (defaultValue) key.defaultValueString = std::move(*defaultValue);
  return key;
}

PrefsKey PrefsKey::GetJson(std::string name, std::string type,
                           std::optional<std::string> defaultValue, bool encrypted) {
  PrefsKey key = Make(std::move(name), PrefsDataType::Json, encrypted, defaultValue.has_value());
  key.jsonType = std::move(type);
  if (defaultValue) key.defaultValueJson = std::move(*defaultValue);
  return key;
}

// Each name must equal a PrefsKeyType enumerator exactly, because DataManager's registration stops
// at a name it cannot parse. The last argument is the encrypted flag, false for all of these keys.
std::vector<PrefsKey> BuiltInPrefsKeys() {
  return {
      PrefsKey::GetFloat("AudioMasterVolume", 1.0f, false),
      PrefsKey::GetFloat("AudioMusicVolume", 1.0f, false),
      PrefsKey::GetFloat("AudioDefaultVolume", 1.0f, false),
      PrefsKey::GetBool("AudioMasterMuted", false, false),
      PrefsKey::GetBool("AudioMusicMuted", false, false),
      PrefsKey::GetBool("AudioDefaultMuted", false, false),
      PrefsKey::GetBool("VibroEnabled", true, false),
  };
}

}  // namespace basalt
