#pragma once
// The preference store the framework uses, one per engine. The app installs the SQLite store
// of the data directory before the services start; until then (and in tests) it is an
// in-memory store, so nothing is written to disk unless someone asks for it. The store goes
// with its engine, after the objects of its scenes.

#include <memory>

#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"

namespace basalt {

class PrefsBackend : public ph::EngineSystem {
 public:
  explicit PrefsBackend(ph::Engine&) {}

  // The store of the current engine; the in-memory store on first use when none was set.
  static ph::IPrefsStore& Get();
  // Replaces the current engine's store. The data service's managers keep a reference to the
  // store they were built with, so install the store before DataManager is created. Null goes
  // back to a fresh in-memory store.
  static void Set(std::unique_ptr<ph::IPrefsStore> store);

 private:
  std::unique_ptr<ph::IPrefsStore> _store;
};

}  // namespace basalt
