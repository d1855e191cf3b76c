#pragma once
// PrefsKey: the description of one stored key, as authored in the `storage` section of the
// settings asset. Its default fields describe the key for an editor; the managers never read
// them, callers pass their own defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/prefs_key_type.h"

namespace basalt {

struct PrefsKey {
  std::string name = "KeyName";
  PrefsDataType dataType = PrefsDataType::Int;
  // For Json keys: the name of the stored type. Empty when none is given.
  std::string jsonType;
  bool isEncrypted = false;
  bool defaultValuePresent = true;
  int32_t defaultValueInt = 0;
  bool defaultValueBool = false;
  float defaultValueFloat = 0.0f;
  std::string defaultValueString;
  std::string defaultValueJson = "{\n}";

  bool IsJson() const { return dataType == PrefsDataType::Json; }
  // How the value sits in the store: bools as "Int", JSON as "String".
  std::string PrefsType() const;
  // jsonType for JSON keys, else the lower-case type name ("int", "float", ...).
  std::string TypeAsString() const;

  // Which default field an editor shows.
  bool DrawDefaultInt() const { return Draws(PrefsDataType::Int); }
  bool DrawDefaultBool() const { return Draws(PrefsDataType::Bool); }
  bool DrawDefaultFloat() const { return Draws(PrefsDataType::Float); }
  bool DrawDefaultString() const { return Draws(PrefsDataType::String); }
  bool DrawDefaultJson() const { return Draws(PrefsDataType::Json); }

  // A default is "present" exactly when one is passed.
  static PrefsKey GetInt(std::string name, std::optional<int32_t> defaultValue, bool encrypted);
  static PrefsKey GetFloat(std::string name, std::optional<float> defaultValue, bool encrypted);
  static PrefsKey GetBool(std::string name, std::optional<bool> defaultValue, bool encrypted);
  static PrefsKey GetString(std::string name, std::optional<std::string> defaultValue,
                            bool encrypted);
  static PrefsKey GetJson(std::string name, std::string type,
                          std::optional<std::string> defaultValue, bool encrypted);

  friend bool operator==(const PrefsKey&, const PrefsKey&) = default;

 private:
  bool Draws(PrefsDataType type) const { return defaultValuePresent && dataType == type; }
};

// The framework's own keys, a new list each call, in the order the storage settings list
// them. TutorialComplete is not among them: it is read through DataContainer only.
std::vector<PrefsKey> BuiltInPrefsKeys();

}  // namespace basalt
