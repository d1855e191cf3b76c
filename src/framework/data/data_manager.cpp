/*
 * Builds the two preference managers, encrypted and default, over one shared store and JSON
 * converter, and records which of them serves each built-in key. SetUp must run before the
 * reference accessors, which assert it. The pointer lookups give null instead when there is
 * nothing to return.
 */
#include "framework/data/data_manager.h"

#include <cassert>
#include <string>

#include "framework/basalt_settings.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "platform/core/log.h"

namespace basalt {

void DataManager::SetUp() {
  // Fetched first because both managers are built with it; JsonManager comes earlier in the boot
  // order.
  _defaultJsonConverter = JsonManager::Instance().Client();
  ph::IPrefsStore& store = PrefsBackend::Get();
  const StorageSettings& storage = BasaltSettings::Instance().storage;
  _encryptedPrefsManager = std::make_unique<EncryptedPrefs>(store, _defaultJsonConverter,
                                                            storage.privateKey, storage.saltWords);
  _defaultPrefsManager =
      std::make_unique<basalt::DefaultPrefsManager>(store, _defaultJsonConverter);
  _dataContainer = std::make_unique<basalt::DataContainer>(*this);
  // Comes after both managers exist, since the key table stores plain pointers to them.
  RegisterKeys(storage.GetKeys());
}

void DataManager::RegisterKeys(const std::vector<PrefsKey>& keys) {
  for (const PrefsKey& key : keys) {
    const std::optional<PrefsKeyType> type = ParsePrefsKeyType(key.name);
    if (!type) {
      ph::log::Error("Storage key \"" + key.name +
                     "\" is not a built-in key name; it and the keys after it are not "
                     "registered.");
      // Keys registered before this one stay in the table.
      return;
    }
    IPrefsManager* manager = key.isEncrypted
                                 ? static_cast<IPrefsManager*>(_encryptedPrefsManager.get())
                                 : _defaultPrefsManager.get();
    // emplace never overwrites, so the first registration wins. Default keys come before custom
    // ones in the list, so a custom key reusing a default key's name stops the registration here.
    if (!_keyManagers.emplace(*type, manager).second) {
      ph::log::Error("Storage key \"" + key.name +
                     "\" is registered twice; it and the keys after it are not registered.");
      return;
    }
  }
}

IPrefsManager& DataManager::EncryptedPrefsManager() {
  assert(_encryptedPrefsManager && "DataManager used before its set-up");
  return *_encryptedPrefsManager;
}

IPrefsManager& DataManager::DefaultPrefsManager() {
  assert(_defaultPrefsManager && "DataManager used before its set-up");
  return *_defaultPrefsManager;
}

basalt::DataContainer& DataManager::DataContainer() {
  assert(_dataContainer && "DataManager used before its set-up");
  return *_dataContainer;
}

// Gives null before set-up, where the accessors above would assert.
IPrefsManager* DataManager::GetManager(PrefsContainerType type) {
  switch (type) {
    case PrefsContainerType::Open:
      return _defaultPrefsManager.get();
    case PrefsContainerType::Encrypted:
      return _encryptedPrefsManager.get();
  }
  // Reached just for a value that matches neither case.
  return nullptr;
}

IPrefsManager* DataManager::GetManager(PrefsKeyType key) {
  auto it = _keyManagers.find(key);
  // Null means the key was not registered, for example because it came after a rejected one.
  return it == _keyManagers.end() ? nullptr : it->second;
}

}  // namespace basalt
