#include "framework/data/prefs_backend.h"

#include "platform/store/memory_prefs_store.h"

namespace basalt {

std::unique_ptr<ph::IPrefsStore>& PrefsBackend::Slot() {
  static std::unique_ptr<ph::IPrefsStore> store;
  return store;
}

ph::IPrefsStore& PrefsBackend::Get() {
  auto& store = Slot();
  if (!store) store = std::make_unique<ph::MemoryPrefsStore>();
  return *store;
}

void PrefsBackend::Set(std::unique_ptr<ph::IPrefsStore> store) {
  Slot() = std::move(store);
}

}  // namespace basalt
