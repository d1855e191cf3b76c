/*
 * Maps volumes to floats and flags to integers in the data manager's default store, which is
 * looked up anew on each access.
 */
#include "framework/data/data_container.h"

#include "framework/data/data_manager.h"

namespace basalt {

IPrefsManager& DataContainer::Prefs() const {
  return _dataManager.DefaultPrefsManager();
}

float DataContainer::Volume(PrefsKeyType key) const {
  return Prefs().GetFloat(key, kDefaultVolume);
}

void DataContainer::SetVolume(PrefsKeyType key, float value) {
  Prefs().SetFloat(key, value);
}

bool DataContainer::Flag(PrefsKeyType key, bool defaultValue) const {
  // The default goes through the same integer form, so a missing key with default true reads as 1
  // and passes the test.
  return Prefs().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void DataContainer::SetFlag(PrefsKeyType key, bool value) {
  Prefs().SetInt(key, value ? 1 : 0);
}

}  // namespace basalt
