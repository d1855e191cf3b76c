#pragma once

#include "framework/data/data_container.h"
#include "framework/data/i_prefs_manager.h"
#include "framework/data/prefs_key_type.h"

namespace basalt {

class IDataManager {
 public:
  virtual ~IDataManager() = default;

  virtual IPrefsManager& EncryptedPrefsManager() = 0;
  virtual IPrefsManager& DefaultPrefsManager() = 0;
  virtual basalt::DataContainer& DataContainer() = 0;
  // Open: the open manager; Encrypted: the guarded one; any other value: null.
  virtual IPrefsManager* GetManager(PrefsContainerType type) = 0;
  // The manager registered for the key by the storage settings; null if it was not registered.
  virtual IPrefsManager* GetManager(PrefsKeyType key) = 0;
};

}  // namespace basalt
