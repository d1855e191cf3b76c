#pragma once
// DataManager: the data service. It builds the open and the guarded manager over the run's
// store (PrefsBackend), both converting JSON through the JSON service's client, the
// DataContainer of the built-in values, and the table of which manager keeps each key of the
// storage settings. Nothing is written to the store at set-up.
//
//   bool vibro = basalt::DataManager::Instance().DataContainer().VibroEnabled();

#include <map>
#include <memory>
#include <vector>

#include "framework/data/data_container.h"
#include "framework/data/default_prefs_manager.h"
#include "framework/data/encrypted_prefs.h"
#include "framework/data/i_data_manager.h"
#include "framework/data/prefs_key.h"
#include "framework/service.h"

namespace basalt {

class DataManager : public Service<DataManager, IDataManager> {
 public:
  static constexpr const char* kServiceName = "DataManager";

  const IJsonConverter* DefaultJsonConverter() const { return _defaultJsonConverter; }

  IPrefsManager& EncryptedPrefsManager() override;
  IPrefsManager& DefaultPrefsManager() override;
  basalt::DataContainer& DataContainer() override;
  IPrefsManager* GetManager(PrefsContainerType type) override;
  IPrefsManager* GetManager(PrefsKeyType key) override;

 protected:
  void SetUp() override;

 private:
  // In order; a name that is not a PrefsKeyType, or one registered before, stops the
  // registration there with an error and leaves the earlier keys registered.
  void RegisterKeys(const std::vector<PrefsKey>& keys);

  const IJsonConverter* _defaultJsonConverter = nullptr;
  std::unique_ptr<EncryptedPrefs> _encryptedPrefsManager;
  std::unique_ptr<basalt::DefaultPrefsManager> _defaultPrefsManager;
  std::unique_ptr<basalt::DataContainer> _dataContainer;
  std::map<PrefsKeyType, IPrefsManager*> _keyManagers;
};

}  // namespace basalt
