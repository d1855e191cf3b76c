#include "platform/store/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/save_file.h"
#include "platform/store/wal_checkpointer.h"

namespace ph {
namespace {

// The only other writer of this file would be a second copy of the game or a sqlite3 shell;
// waiting longer than this would stall a frame for nothing.
constexpr int kBusyTimeoutMs = 100;

// Files SQLite keeps beside the database; moved with it so a fresh store never replays them.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kLoadSql = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// Leaves a statement ready for its next use and drops its read snapshot, which would
// otherwise keep the WAL from being checkpointed.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// Runs `sql` and hands each row to `row`; the SQLite result code of the failure, or SQLITE_OK.
template <typename RowFn>
int ForEachRow(sqlite3* db, const char* sql, RowFn row) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
  sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A view may hold a null pointer for "", which SQLite would bind as NULL rather than as text.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

std::string Quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}

std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
              : std::string();
}

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// A missing or empty file is fine: SQLite makes a database of it.
bool HasDatabaseHeader(const std::filesystem::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // missing, or unreadable: SQLite will say which
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  return in.gcount() == 0 || std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

void SqlitePrefsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& dataDir)
    : _file(dataDir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    OpenInMemory("cannot create the folder " + dataDir.string() + ": " + ec.message());
    return;
  }

  std::string reason;
  OpenResult result = OpenFile(reason);
  if (result == OpenResult::NotUsable) {
    std::string moveFailure;
    std::filesystem::path aside = MoveAside(moveFailure);
    if (aside.empty()) {
      OpenInMemory(reason + "; it could not be moved aside: " + moveFailure);
      return;
    }
    const std::filesystem::path restored = RestoreNewestBackup();
    log::Error("Preference store " + _file.string() + " is not usable (" + reason +
               "); moved it to " + aside.string() +
               (restored.empty() ? " and started a fresh store."
                                 : " and restored the save from " + restored.string() + "."));
    result = OpenFile(reason);
  }
  if (result != OpenResult::Ok) OpenInMemory(reason);
}

SqlitePrefsStore::~SqlitePrefsStore() {
  Close();
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::OpenFile(std::string& reason) {
  Close();
  // Checked before SQLite sees the file: opened as a database, a stranger's -wal and -shm
  // beside it would be deleted on close.
  if (!HasDatabaseHeader(_file)) {
    reason = "not an SQLite database";
    return OpenResult::NotUsable;
  }
  int rc =
      sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string why) {
    reason = std::move(why);
    Close();
    return IsDamage(code) ? OpenResult::NotUsable : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(_db, 1);
  sqlite3_busy_timeout(_db, kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold its WAL into it and delete it:
  // a file moved aside keeps everything it held.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // SQLite opens any file lazily; the first read shows whether it is a database at all.
  std::string check;
  rc = ForEachRow(_db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    if (check.empty()) check = Text(s, 0);
  });
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);

  // A prefs table with other columns is someone else's data: keep it aside, do not mix in.
  std::vector<std::pair<std::string, int>> columns;  // name, primary-key position
  rc = ForEachRow(_db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    columns.emplace_back(Text(s, 1), sqlite3_column_int(s, 5));
  });
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(_db));
  const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"kind", 0}, {"value", 0}};
  if (!columns.empty() && columns != expected) {
    std::string found;
    for (const auto& [name, pk] : columns) found += (found.empty() ? "" : ", ") + name;
    return fail(SQLITE_CORRUPT, "table prefs has the columns (" + found + ")");
  }

  // A save that exists is copied before the first write of this run can change it.
  if (!columns.empty()) {
    std::string failure;
    _startBackup = save::BackUp(_db, _file.parent_path(), failure);
    if (_startBackup.empty()) log::Error("Cannot back up the save: " + failure);
  }

  if (!Prepare(reason) || !LoadRows(reason)) {
    Close();
    return OpenResult::Failed;
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Commits only count the log's pages; the copying and syncing happens off this thread.
  _checkpointer = std::make_unique<WalCheckpointer>(_file);
  // Even at NORMAL, the first commit into a new or restarted log (the first of a run, the
  // first after each checkpoint) syncs the log's header and its folder: 4-13 ms on a busy
  // disk, in the middle of a frame. This connection now writes without any sync; a killed
  // process still loses nothing (the kernel holds the writes), and the checkpointer syncs
  // the whole log before it copies a page of it into the file, and the file after. A power
  // cut may lose what was committed since the last checkpoint, as it could before.
  if (sqlite3_exec(_db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
    log::Warning("Cannot turn off syncing on commit in " + _file.string() + ": " +
                 sqlite3_errmsg(_db));
  }
  sqlite3_wal_hook(
      _db,
      [](void* checkpointer, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<WalCheckpointer*>(checkpointer)->Request();
        return SQLITE_OK;
      },
      _checkpointer.get());
  _isPersistent = true;
  return OpenResult::Ok;
}

bool SqlitePrefsStore::Prepare(std::string& reason) {
  // WAL with NORMAL sync: a commit costs microseconds, and a killed process still loses
  // nothing that was committed (only a power cut may lose the last few).
  const char* setup =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      // A burst of writes may grow the log past the checkpoint threshold; it shrinks back,
      // but not every round: truncating is a file-system call inside a commit.
      "PRAGMA journal_size_limit = 16777216;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value);";
  if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(_db);
    return false;
  }
  auto prepare = [&](Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK;
  };
  if (!prepare(_upsert, kUpsertSql) || !prepare(_delete, kDeleteSql) ||
      !prepare(_deleteAll, kDeleteAllSql)) {
    reason = sqlite3_errmsg(_db);
    return false;
  }
  return true;
}

bool SqlitePrefsStore::LoadRows(std::string& reason) {
  _rows.clear();
  const int rc = ForEachRow(_db, kLoadSql, [&](sqlite3_stmt* s) {
    Row row;
    row.kind = Text(s, 1);
    row.type = sqlite3_column_type(s, 2);
    row.integer = sqlite3_column_int64(s, 2);
    row.real = sqlite3_column_double(s, 2);
    if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) row.text = Text(s, 2);
    _rows.insert_or_assign(Text(s, 0), std::move(row));
  });
  if (rc == SQLITE_OK) return true;
  reason = sqlite3_errmsg(_db);
  return false;
}

void SqlitePrefsStore::OpenInMemory(const std::string& reason) {
  log::Error("Cannot use the preference store " + _file.string() + " (" + reason +
             "); preferences are kept in memory for this run only.");
  Close();
}

void SqlitePrefsStore::Close() {
  // The checkpointer's connection goes first, so the store's is the last one and folds the
  // log into the file as it closes.
  _checkpointer.reset();
  _upsert.reset();
  _delete.reset();
  _deleteAll.reset();
  // The checkpoint at close runs on this connection: it syncs the log and the file as the
  // checkpointer's do.
  if (_db) sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
  _isPersistent = false;
}

int SqlitePrefsStore::CheckpointsRun() const {
  return _checkpointer ? _checkpointer->Completed() : 0;
}

std::filesystem::path SqlitePrefsStore::RestoreNewestBackup() const {
  // The last start's copy holds all but that run's progress: far better than a fresh park.
  const std::vector<std::filesystem::path> backups = save::Backups(_file.parent_path());
  for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
    std::string failure;
    if (save::CheckSave(*it).empty() && save::CopyDatabaseFile(*it, _file, failure)) return *it;
  }
  return {};
}

std::filesystem::path SqlitePrefsStore::MoveAside(std::string& reason) const {
  // Two bad files in one second (a test, a crash loop) must not overwrite each other.
  std::filesystem::path base = WithSuffix(_file, ".corrupt-" + save::UtcStamp());
  std::filesystem::path aside = base;
  auto taken = [](const std::filesystem::path& p) {
    if (Exists(p)) return true;
    for (const char* suffix : kCompanionSuffixes) {
      if (Exists(WithSuffix(p, suffix))) return true;
    }
    return false;
  };
  for (int n = 2; taken(aside); ++n) {
    aside = WithSuffix(base, "-" + std::to_string(n));
  }

  std::error_code ec;
  std::filesystem::rename(_file, aside, ec);
  if (ec) {
    reason = "rename to " + aside.string() + ": " + ec.message();
    return {};
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path from = WithSuffix(_file, suffix);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
    if (ec) {
      reason = "rename of " + from.string() + ": " + ec.message();
      return {};
    }
  }
  return aside;
}

namespace {

// What a refused row holds, for the warning: "kind 'float', real 12.5".
std::string Describe(std::string_view kind, int type, int64_t integer, double real,
                     std::string_view text) {
  std::string found = "kind '" + std::string(kind) + "', ";
  switch (type) {
    case SQLITE_INTEGER:
      return found + "integer " + std::to_string(integer);
    case SQLITE_FLOAT:
      return found + "real " + std::to_string(real);
    case SQLITE_TEXT:
      // A hand-edited text may be long; its start says enough.
      return found + "text '" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...'" : "'");
    case SQLITE_BLOB:
      return found + "a blob of " + std::to_string(text.size()) + " bytes";
    default:
      return found + "NULL";
  }
}

}  // namespace

template <typename Accepts>
const SqlitePrefsStore::Row* SqlitePrefsStore::Usable(std::string_view key, const char* kind,
                                                      Accepts accepts) const {
  auto it = _rows.find(key);
  if (it == _rows.end()) return nullptr;
  const Row& row = it->second;
  if (row.kind == kind && accepts(row)) return &row;
  if (!row.reported) {
    row.reported = true;
    log::Warning("Preference " + Quoted(key) + " is no " + kind + " the game wrote (found " +
                 Describe(row.kind, row.type, row.integer, row.real, row.text) +
                 "); it reads as the default until it is written again.");
  }
  return nullptr;
}

int32_t SqlitePrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const Row* row = Usable(key, "int", [](const Row& r) {
    return r.type == SQLITE_INTEGER && r.integer >= std::numeric_limits<int32_t>::min() &&
           r.integer <= std::numeric_limits<int32_t>::max();
  });
  return row ? static_cast<int32_t>(row->integer) : defaultValue;
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  // SQLite stores a bound NaN as NULL; a float row holds nothing else that is NULL.
  const Row* row = Usable(key, "float", [](const Row& r) {
    return r.type == SQLITE_FLOAT || r.type == SQLITE_INTEGER || r.type == SQLITE_NULL;
  });
  if (!row) return defaultValue;
  if (row->type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(row->type == SQLITE_INTEGER ? static_cast<double>(row->integer)
                                                        : row->real);
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Row* row = Usable(key, "string", [](const Row& r) { return r.type == SQLITE_TEXT; });
  return row ? row->text : std::string(defaultValue);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
  return _rows.find(key) != _rows.end();
}

int SqlitePrefsStore::Upsert(std::string_view key, const Row& row) {
  sqlite3_stmt* s = _upsert.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  BindText(s, 2, row.kind);
  switch (row.type) {
    case SQLITE_INTEGER:
      sqlite3_bind_int64(s, 3, row.integer);
      break;
    case SQLITE_FLOAT:
      sqlite3_bind_double(s, 3, row.real);
      break;
    case SQLITE_NULL:
      sqlite3_bind_null(s, 3);
      break;
    case SQLITE_BLOB:
      sqlite3_bind_blob(s, 3, row.text.data(), static_cast<int>(row.text.size()), SQLITE_STATIC);
      break;
    default:
      BindText(s, 3, row.text);
  }
  return sqlite3_step(s);
}

int SqlitePrefsStore::Erase(std::string_view key) {
  sqlite3_stmt* s = _delete.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  return sqlite3_step(s);
}

template <typename Step>
bool SqlitePrefsStore::RunWrite(Step step, std::string_view action) {
  int rc = step();
  if (rc == SQLITE_DONE) return true;
  std::string error = sqlite3_errmsg(_db);
  if (IsDamage(rc)) {
    StartOverAfterDamage(error, _depth > 0);
    if (!_db) return true;  // held in memory from now on
    rc = step();
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(_db);
  }
  log::Error("Cannot " + std::string(action) + " in " + _file.string() + ": " + error);
  return false;
}

void SqlitePrefsStore::StartOverAfterDamage(const std::string& error, bool keepScopeOpen) {
  // Memory is what this run holds (with an open scope's writes), `before` what the file held
  // when the outermost scope began.
  Rows current = _rows;
  Rows before = _rows;
  for (auto it = _undo.rbegin(); it != _undo.rend(); ++it) {
    if (it->second)
      before.insert_or_assign(it->first, *it->second);
    else
      before.erase(it->first);
  }
  const std::string what = "was found damaged on a write (" + error + ")";
  if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  // The damaged file goes aside with its log as it stands, not folded into it.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();

  auto inMemory = [&](const std::string& why) {
    OpenInMemory(why);
    _rows = std::move(current);
  };
  std::string failure;
  const std::filesystem::path aside = MoveAside(failure);
  if (aside.empty()) return inMemory(what + "; it could not be moved aside: " + failure);
  if (OpenFile(failure) != OpenResult::Ok) return inMemory(what + "; a fresh one: " + failure);

  // The fresh file takes what the damaged one held (as memory knew it); an open scope goes on
  // in it with its writes so far, so it still commits or rolls back whole.
  const Rows& committed = keepScopeOpen ? before : current;
  bool ok = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = committed.begin(); ok && it != committed.end(); ++it) {
    ok = Upsert(it->first, it->second) == SQLITE_DONE;
  }
  ok = ok && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && keepScopeOpen) {
    ok = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = _undo.begin(); ok && it != _undo.end(); ++it) {
      auto now = current.find(it->first);
      ok =
          (now == current.end() ? Erase(it->first) : Upsert(it->first, now->second)) == SQLITE_DONE;
    }
  }
  if (!ok) {
    const std::string why = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return inMemory(what + "; the fresh one could not take this run's preferences: " + why);
  }
  _rows = std::move(current);
  log::Error("Preference store " + _file.string() + " " + what + "; moved it to " + aside.string() +
             " and started a fresh store with this run's preferences.");
}

bool SqlitePrefsStore::Write(std::string_view key, std::optional<Row> row) {
  // After a failure inside a scope SQLite may have ended the transaction itself; a further
  // statement would then commit on its own, half a move.
  if (_depth > 0 && _doomed) return false;
  if (_db) {
    const bool written =
        row ? RunWrite([&] { return Upsert(key, *row); }, "store preference " + Quoted(key))
            : RunWrite([&] { return Erase(key); }, "delete preference " + Quoted(key));
    if (!written) {
      if (_depth > 0) _doomed = true;
      return false;
    }
  }
  auto it = _rows.find(key);
  if (_depth > 0) {
    _undo.emplace_back(std::string(key),
                       it == _rows.end() ? std::nullopt : std::optional<Row>(it->second));
  }
  if (row) {
    if (it == _rows.end())
      _rows.emplace(std::string(key), std::move(*row));
    else
      it->second = std::move(*row);
  } else if (it != _rows.end()) {
    _rows.erase(it);
  }
  return true;
}

void SqlitePrefsStore::SetInt(std::string_view key, int32_t value) {
  Row row{.kind = "int", .type = SQLITE_INTEGER, .integer = value};
  Write(key, std::move(row));
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
  // As the file gives it back: a NaN is stored as NULL.
  Row row{.kind = "float", .type = std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT, .real = value};
  Write(key, std::move(row));
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  Row row{.kind = "string", .type = SQLITE_TEXT, .text = std::string(value)};
  Write(key, std::move(row));
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  Write(key, std::nullopt);
}

void SqlitePrefsStore::DeleteAll() {
  if (_depth > 0 && _doomed) return;
  auto deleteAll = [&] {
    ResetOnExit reset{_deleteAll.get()};
    return sqlite3_step(_deleteAll.get());
  };
  if (_db && !RunWrite(deleteAll, "delete all preferences")) {
    if (_depth > 0) _doomed = true;
    return;
  }
  if (_depth > 0) {
    for (auto& [key, row] : _rows) _undo.emplace_back(key, std::move(row));
  }
  _rows.clear();
}

void SqlitePrefsStore::BeginTransaction() {
  if (_depth++ > 0) return;
  _doomed = false;
  _undo.clear();
  // IMMEDIATE takes the write lock now, so no statement inside can meet a busy file halfway.
  if (_db && sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    log::Error("Cannot begin a transaction in " + _file.string() + ": " + sqlite3_errmsg(_db) +
               "; its writes are not made.");
    _doomed = true;
  }
}

bool SqlitePrefsStore::CommitTransaction() {
  if (--_depth > 0) return !_doomed;
  if (!_doomed && _db) {
    const int rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    // A fresh file after damage takes memory as it stands, this scope's writes included.
    if (rc != SQLITE_OK && IsDamage(rc)) {
      StartOverAfterDamage(sqlite3_errmsg(_db), false);
    } else if (rc != SQLITE_OK) {
      log::Error("Cannot commit a transaction in " + _file.string() + ": " + sqlite3_errmsg(_db) +
                 "; none of its writes are kept.");
      _doomed = true;
    }
  }
  if (!_doomed) {
    _undo.clear();
    return true;
  }
  Undo();
  return false;
}

void SqlitePrefsStore::RollbackTransaction() {
  _doomed = true;
  if (--_depth > 0) return;
  Undo();
}

void SqlitePrefsStore::Undo() {
  if (_db && !sqlite3_get_autocommit(_db)) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  for (auto it = _undo.rbegin(); it != _undo.rend(); ++it) {
    if (it->second)
      _rows.insert_or_assign(it->first, std::move(*it->second));
    else
      _rows.erase(it->first);
  }
  _undo.clear();
}

}  // namespace ph
