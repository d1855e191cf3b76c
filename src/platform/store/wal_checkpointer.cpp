#include "platform/store/wal_checkpointer.h"

#include <sqlite3.h>

namespace ph {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(_db);
    _db = nullptr;
    return;
  }
  // The store's own connection closes last and folds in what is left.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The store's connection writes without syncing; each checkpoint syncs the log before it
  // copies from it, and the file after.
  sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  // SQLite opens a file lazily: until this connection has read it, it does not know the file
  // keeps a log, and a checkpoint through it would do nothing.
  sqlite3_exec(_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  _thread = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  if (_thread.joinable()) _thread.join();
  if (_db) sqlite3_close_v2(_db);
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(_mutex);
    _requested = true;
  }
  _wake.notify_one();
}

int WalCheckpointer::Completed() const {
  std::lock_guard lock(_mutex);
  return _completed;
}

void WalCheckpointer::Run() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _requested || _stopping; });
    if (_stopping) return;
    _requested = false;
    lock.unlock();
    // PASSIVE never blocks the writer; frames it could not copy wait for the next request. A
    // failure (busy with a shell's reader) is not worth a line: the next request tries again.
    // A writer that never pauses keeps it from reaching the log's end, and the log grows
    // until the writer pauses; the game writes a few times a second at most.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    ++_completed;
  }
}

}  // namespace ph
