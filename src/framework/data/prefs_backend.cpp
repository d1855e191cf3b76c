/*
 * Hands out the current engine's preference store, creating an in-memory one when Get finds none,
 * as after Set with null.
 */
#include "framework/data/prefs_backend.h"

#include "platform/store/memory_prefs_store.h"

namespace basalt {

ph::IPrefsStore& PrefsBackend::Get() {
  auto& store = ph::Engine::Current().System<PrefsBackend>()._store;
  if (!store) store = std::make_unique<ph::MemoryPrefsStore>();
  return *store;
}

void PrefsBackend::Set(std::unique_ptr<ph::IPrefsStore> store) {
  ph::Engine::Current().System<PrefsBackend>()._store = std::move(store);
}

}  // namespace basalt
