#pragma once
// The preference store on disk: table prefs(key TEXT PRIMARY KEY, kind TEXT, value) in
// `prefs.sqlite3`, kind 'int', 'float' or 'string'. Write-through: every set or delete is one
// committed statement, and every read asks the database, so a crash loses nothing that was
// set and nothing can go stale.

#include <filesystem>
#include <memory>

#include "platform/store/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ph {

class SqlitePrefsStore final : public IPrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Creates `dataDir` and the file if missing. A file that is not a database, or whose prefs
  // table has another shape, is renamed to `prefs.sqlite3.corrupt-<UTC time>` (with its -wal,
  // -shm and -journal files) and a fresh store starts. If the file cannot be used at all, the
  // store holds values in memory for this run (IsPersistent() is false). Each case is logged.
  explicit SqlitePrefsStore(const std::filesystem::path& dataDir);
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  const std::filesystem::path& FilePath() const { return _file; }
  bool IsPersistent() const { return _isPersistent; }

  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  enum class OpenResult { Ok, NotUsable, Failed };

  OpenResult OpenFile(std::string& reason);
  bool Prepare(std::string& reason);
  void OpenInMemory(const std::string& reason);
  void Close();
  // Renames the file and its companions aside; the new path of the file, or empty on failure.
  std::filesystem::path MoveAside(std::string& reason) const;

  // Steps the select for (key, kind); true when it stands on a row. The caller resets it.
  bool SelectValue(std::string_view key, const char* kind) const;
  // Binds key and kind of the upsert; the caller binds the value and calls Run.
  sqlite3_stmt* BeginUpsert(std::string_view key, const char* kind);
  // Steps a writing statement to its end and resets it; a failure is logged, not thrown.
  void Run(sqlite3_stmt* statement, std::string_view action);
  void LogReadFailure(std::string_view key) const;

  std::filesystem::path _file;
  bool _isPersistent = false;
  sqlite3* _db = nullptr;
  Statement _select;
  Statement _has;
  Statement _upsert;
  Statement _delete;
  Statement _deleteAll;
};

}  // namespace ph
