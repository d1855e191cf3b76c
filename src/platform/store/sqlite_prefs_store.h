#pragma once
// The preference store on disk: table prefs(key TEXT PRIMARY KEY, kind TEXT, value) in
// `prefs.sqlite3`, kind 'int', 'float' or 'string'.
//
// Every row is read into memory when the store opens and reads never touch the file; every
// set or delete is committed at once (one statement, or one PrefsTransaction), and memory
// changes only once the file has taken the write, so what a read gives is what a restart
// would give. A row the game cannot have written (another kind, a value out of range) reads
// as the caller's default with one warning naming the key and what it holds.
//
// At open, before anything is written, the save is copied into `backups/` (save_file.h).
// WAL checkpoints run on a thread of their own (WalCheckpointer), never inside a commit.
// Commits never sync (a killed game loses nothing); each checkpoint syncs the log before it
// copies it into the file, so a power cut loses at most what came after the last checkpoint.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ph {

class WalCheckpointer;

class SqlitePrefsStore final : public IPrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // Pages in the log after a commit that ask the checkpointer to run (SQLite's own default).
  static constexpr int kCheckpointPages = 1000;

  // Creates `dataDir` and the file if missing. A file that is not a database, or whose prefs
  // table has another shape, is renamed to `prefs.sqlite3.corrupt-<UTC time>` (with its -wal,
  // -shm and -journal files) and a fresh store starts; so is one found damaged by a write
  // later, and the fresh one then holds every value of this run. If the file cannot be used at all,
  // the store holds values in memory for this run (IsPersistent() is false). Each case is logged.
  explicit SqlitePrefsStore(const std::filesystem::path& dataDir);
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  const std::filesystem::path& FilePath() const { return _file; }
  bool IsPersistent() const { return _isPersistent; }
  // The copy made at open, or empty (a new save, or a store in memory).
  const std::filesystem::path& StartBackup() const { return _startBackup; }
  // Checkpoints run by the background thread so far.
  int CheckpointsRun() const;

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 protected:
  void BeginTransaction() override;
  bool CommitTransaction() override;
  void RollbackTransaction() override;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  enum class OpenResult { Ok, NotUsable, Failed };

  // One row as the file holds it: the kind as written and the value with its SQLite type.
  struct Row {
    std::string kind;
    int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    mutable bool reported = false;  // its warning was logged
  };
  using Rows = std::map<std::string, Row, std::less<>>;

  OpenResult OpenFile(std::string& reason);
  bool Prepare(std::string& reason);
  bool LoadRows(std::string& reason);
  void OpenInMemory(const std::string& reason);
  void Close();
  // Renames the file and its companions aside; the new path of the file, or empty on failure.
  std::filesystem::path MoveAside(std::string& reason) const;
  // Copies the newest backup that is a sound save over the (moved) save; its path, or empty
  // when there is none.
  std::filesystem::path RestoreNewestBackup() const;

  // The row of `key` if it is of `kind` and `accepts` it; otherwise null, with a warning the
  // first time a row of this key is refused.
  template <typename Accepts>
  const Row* Usable(std::string_view key, const char* kind, Accepts accepts) const;
  // Writes (or, with no row, deletes) `key` in the file, then in memory. False when refused.
  bool Write(std::string_view key, std::optional<Row> row);
  // One statement on the file; SQLite's result code.
  int Upsert(std::string_view key, const Row& row);
  int Erase(std::string_view key);
  // Runs `step` (a statement, giving SQLite's result), once more on a fresh file when this
  // one turns out damaged; false, with the error logged, when the write is refused.
  template <typename Step>
  bool RunWrite(Step step, std::string_view action);
  // A save can pass its check at open and still be found damaged when a write reaches the
  // bad page; every later write would be refused and the run's progress lost. So, as at open,
  // the file is moved aside, and a fresh one starts that holds what memory holds (with an
  // open scope still open in it when `keepScopeOpen`). Failing that, the store keeps its
  // values in memory. Either way the write can go on.
  void StartOverAfterDamage(const std::string& error, bool keepScopeOpen);
  // Puts memory back as it was when the outermost scope began.
  void Undo();

  std::filesystem::path _file;
  std::filesystem::path _startBackup;
  bool _isPersistent = false;
  sqlite3* _db = nullptr;
  Statement _upsert;
  Statement _delete;
  Statement _deleteAll;
  std::unique_ptr<WalCheckpointer> _checkpointer;

  Rows _rows;
  // Transaction scopes: how deep, whether the outermost one can still commit, and what each
  // key written inside held before (in write order).
  int _depth = 0;
  bool _doomed = false;
  std::vector<std::pair<std::string, std::optional<Row>>> _undo;
};

}  // namespace ph
