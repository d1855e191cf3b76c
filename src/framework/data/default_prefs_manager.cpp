/*
 * Forwards each typed read and write to the preference store, under the text ToString gives for
 * the key. Nothing is cached, so a read sees what the store holds at that moment, and the caller's
 * default is handed on for the store to apply.
 */
#include "framework/data/default_prefs_manager.h"

namespace basalt {

int32_t DefaultPrefsManager::GetInt(PrefsKeyType key, int32_t defaultValue) const {
  return _store.GetInt(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetInt(PrefsKeyType key, int32_t value) {
  _store.SetInt(ToString(key), value);
}

float DefaultPrefsManager::GetFloat(PrefsKeyType key, float defaultValue) const {
  return _store.GetFloat(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetFloat(PrefsKeyType key, float value) {
  _store.SetFloat(ToString(key), value);
}

std::string DefaultPrefsManager::GetString(PrefsKeyType key, std::string_view defaultValue) const {
  return _store.GetString(ToString(key), defaultValue);
}

void DefaultPrefsManager::SetString(PrefsKeyType key, std::string_view value) {
  _store.SetString(ToString(key), value);
}

bool DefaultPrefsManager::HasKey(PrefsKeyType key) const {
  return _store.HasKey(ToString(key));
}

void DefaultPrefsManager::DeleteKey(PrefsKeyType key) {
  _store.DeleteKey(ToString(key));
}

// Also removes the values and check records that EncryptedPrefs wrote to the same store.
void DefaultPrefsManager::Clear() {
  _store.DeleteAll();
}

}  // namespace basalt
