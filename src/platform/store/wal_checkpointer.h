#pragma once
// Folds a database's write-ahead log back into the file on a thread of its own, through a
// connection of its own, so the writer's commits never wait for a checkpoint's copying and
// syncing (SQLite would otherwise run it inside the commit that crosses its threshold).

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace ph {

class WalCheckpointer {
 public:
  // Opens `file` (an existing WAL-mode database) and starts the thread. Without a
  // connection (the file cannot be opened) it does nothing, and SQLite checkpoints the log
  // the next time the last connection closes.
  explicit WalCheckpointer(const std::filesystem::path& file);
  // Waits for a running checkpoint and closes the connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Cheap and safe from any thread: asks for one checkpoint soon. Requests that arrive while
  // one is pending are one request.
  void Request();
  // How many checkpoints ran (for tests).
  int Completed() const;

 private:
  void Run();

  sqlite3* _db = nullptr;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _requested = false;
  bool _stopping = false;
  int _completed = 0;
  std::thread _thread;
};

}  // namespace ph
