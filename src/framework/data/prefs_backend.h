#pragma once
// The preference store the framework uses for this run. The app installs the SQLite store of
// the data directory before the services start; until then (and in tests) it is an in-memory
// store, so nothing is written to disk unless someone asks for it.

#include <memory>

#include "platform/store/prefs_store.h"

namespace basalt {

class PrefsBackend {
 public:
  // Creates the in-memory store on first use when none was set.
  static ph::IPrefsStore& Get();
  // Replaces the store. The data service's managers keep a reference to the store they were
  // built with, so install the store before DataManager is created (or after its engine is
  // gone). Null goes back to a fresh in-memory store.
  static void Set(std::unique_ptr<ph::IPrefsStore> store);

 private:
  static std::unique_ptr<ph::IPrefsStore>& Slot();
};

}  // namespace basalt
