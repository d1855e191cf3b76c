/*
 * Binds OpenPrefsStore to the SQLite store, so callers need not include its header.
 */
#include "platform/store/prefs_store.h"

#include "platform/store/sqlite_prefs_store.h"

namespace ph {

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::filesystem::path& dataDir) {
  return std::make_unique<SqlitePrefsStore>(dataDir);
}

}  // namespace ph
