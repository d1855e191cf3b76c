/*
 * Supplies the IPrefsManager whose values carry no check record. The inherited Get and Set
 * templates reach the store through GetString and SetString, as JSON text.
 */
#pragma once
// DefaultPrefsManager: the open manager. Each operation maps one to one onto the store, under
// the key's enumerator name.

#include "framework/data/i_prefs_manager.h"
#include "platform/store/prefs_store.h"

namespace basalt {

class DefaultPrefsManager final : public IPrefsManager {
 public:
  DefaultPrefsManager(ph::IPrefsStore& store, const IJsonConverter* jsonConverter)
      : _store(store), _jsonConverter(jsonConverter) {}

  const IJsonConverter* JsonConverter() const override { return _jsonConverter; }

  using IPrefsManager::GetFloat;
  using IPrefsManager::GetInt;
  using IPrefsManager::GetString;
  int32_t GetInt(PrefsKeyType key, int32_t defaultValue) const override;
  void SetInt(PrefsKeyType key, int32_t value) override;
  float GetFloat(PrefsKeyType key, float defaultValue) const override;
  void SetFloat(PrefsKeyType key, float value) override;
  std::string GetString(PrefsKeyType key, std::string_view defaultValue) const override;
  void SetString(PrefsKeyType key, std::string_view value) override;

  bool HasKey(PrefsKeyType key) const override;
  void DeleteKey(PrefsKeyType key) override;
  void Clear() override;

 protected:
  // Text that fails to convert in Get<T> is logged and gives T{}, whereas EncryptedPrefs lets the
  // exception reach the caller.
  bool ReportsConversionErrors() const override { return true; }

 private:
  // Borrowed, not owned: the store must outlive this manager.
  ph::IPrefsStore& _store;
  // May be null; Set<T> then logs an error and writes nothing.
  const IJsonConverter* _jsonConverter;
};

}  // namespace basalt
