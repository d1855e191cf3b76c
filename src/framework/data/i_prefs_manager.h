#pragma once
// IPrefsManager: typed access to the preference store by built-in key. Every read goes to the
// store and every write changes it at once; a manager holds no values.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "framework/data/prefs_key_type.h"
#include "framework/json/i_json_converter.h"
#include "platform/core/log.h"

namespace basalt {

class IPrefsManager {
 public:
  virtual ~IPrefsManager() = default;

  // Null when the JSON service has no client: then Get<T> and Set<T> log an error and do
  // nothing else.
  virtual const IJsonConverter* JsonConverter() const = 0;

  int32_t GetInt(PrefsKeyType key) const { return GetInt(key, 0); }
  virtual int32_t GetInt(PrefsKeyType key, int32_t defaultValue) const = 0;
  virtual void SetInt(PrefsKeyType key, int32_t value) = 0;

  float GetFloat(PrefsKeyType key) const { return GetFloat(key, 0.0f); }
  virtual float GetFloat(PrefsKeyType key, float defaultValue) const = 0;
  virtual void SetFloat(PrefsKeyType key, float value) = 0;

  std::string GetString(PrefsKeyType key) const { return GetString(key, ""); }
  virtual std::string GetString(PrefsKeyType key, std::string_view defaultValue) const = 0;
  virtual void SetString(PrefsKeyType key, std::string_view value) = 0;

  // Values of any type the JSON converter handles, stored as JSON text.
  template <class T>
  T Get(PrefsKeyType key) const {
    return Convert<T>(key, GetString(key));
  }
  // The default when no text is stored (or the text is refused); a stored text that cannot
  // be converted does not give the default, see ReportsConversionErrors.
  template <class T>
  T Get(PrefsKeyType key, T defaultValue) const {
    const std::string text = GetString(key, "");
    if (text.empty()) return defaultValue;
    return Convert<T>(key, text);
  }
  template <class T>
  void Set(PrefsKeyType key, const T& value) {
    const IJsonConverter* converter = JsonConverter();
    if (!converter) {
      ph::log::Error(NoConverterMessage(key));
      return;
    }
    SetString(key, converter->Serialize(value));
  }

  virtual bool HasKey(PrefsKeyType key) const = 0;
  virtual void DeleteKey(PrefsKeyType key) = 0;
  // Deletes every entry of the store, the game's own keys too.
  virtual void Clear() = 0;

 protected:
  // True: a conversion error of Get<T> is logged and gives the type's zero value. False: it
  // reaches the caller as ph::JsonError.
  virtual bool ReportsConversionErrors() const = 0;

 private:
  template <class T>
  T Convert(PrefsKeyType key, std::string_view text) const {
    const IJsonConverter* converter = JsonConverter();
    if (!converter) {
      ph::log::Error(NoConverterMessage(key));
      return T{};
    }
    if (!ReportsConversionErrors()) return converter->Deserialize<T>(text);
    try {
      return converter->Deserialize<T>(text);
    } catch (const std::exception& e) {
      ph::log::Error(std::string(e.what()));
      return T{};
    }
  }

  static std::string NoConverterMessage(PrefsKeyType key) {
    return "No JSON converter for \"" + std::string(ToString(key)) +
           "\"; the JSON value is skipped.";
  }
};

}  // namespace basalt
