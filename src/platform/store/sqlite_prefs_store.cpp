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

namespace ph {
namespace {

// The only other writer of this file would be a second copy of the game or a sqlite3 shell;
// waiting longer than this would stall a frame for nothing.
constexpr int kBusyTimeoutMs = 100;

// Files SQLite keeps beside the database; moved with it so a fresh store never replays them.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kSelectSql = "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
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

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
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
    log::Error("Preference store " + _file.string() + " is not usable (" + reason +
               "); moved it to " + aside.string() + " and started a fresh store.");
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

  if (!Prepare(reason)) {
    Close();
    return OpenResult::Failed;
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  _isPersistent = true;
  return OpenResult::Ok;
}

bool SqlitePrefsStore::Prepare(std::string& reason) {
  // WAL with NORMAL sync: a commit costs microseconds, and a killed process still loses
  // nothing that was committed (only a power cut may lose the last few).
  const char* setup =
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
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
  if (!prepare(_select, kSelectSql) || !prepare(_has, kHasSql) || !prepare(_upsert, kUpsertSql) ||
      !prepare(_delete, kDeleteSql) || !prepare(_deleteAll, kDeleteAllSql)) {
    reason = sqlite3_errmsg(_db);
    return false;
  }
  return true;
}

void SqlitePrefsStore::OpenInMemory(const std::string& reason) {
  log::Error("Cannot use the preference store " + _file.string() + " (" + reason +
             "); preferences are kept in memory for this run only.");
  Close();
  std::string failure;
  if (sqlite3_open(":memory:", &_db) != SQLITE_OK || !Prepare(failure)) {
    log::Error("Cannot open an in-memory preference store either; preferences are not kept.");
    Close();
  }
}

void SqlitePrefsStore::Close() {
  _select.reset();
  _has.reset();
  _upsert.reset();
  _delete.reset();
  _deleteAll.reset();
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
  _isPersistent = false;
}

std::filesystem::path SqlitePrefsStore::MoveAside(std::string& reason) const {
  // Two bad files in one second (a test, a crash loop) must not overwrite each other.
  std::filesystem::path base = WithSuffix(_file, ".corrupt-" + UtcStamp());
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

bool SqlitePrefsStore::SelectValue(std::string_view key, const char* kind) const {
  sqlite3_stmt* s = _select.get();
  BindText(s, 1, key);
  BindText(s, 2, kind);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) LogReadFailure(key);
  return false;
}

void SqlitePrefsStore::LogReadFailure(std::string_view key) const {
  log::Error("Cannot read preference " + Quoted(key) + " from " + _file.string() + ": " +
             sqlite3_errmsg(_db));
}

int32_t SqlitePrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (!_db) return defaultValue;
  ResetOnExit reset{_select.get()};
  if (!SelectValue(key, "int") || sqlite3_column_type(_select.get(), 0) != SQLITE_INTEGER) {
    return defaultValue;
  }
  // Anything else could only have been written by hand; it is no int of ours.
  sqlite3_int64 v = sqlite3_column_int64(_select.get(), 0);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    return defaultValue;
  }
  return static_cast<int32_t>(v);
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  if (!_db) return defaultValue;
  ResetOnExit reset{_select.get()};
  if (!SelectValue(key, "float")) return defaultValue;
  switch (sqlite3_column_type(_select.get(), 0)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(_select.get(), 0));
    case SQLITE_NULL:
      // SQLite stores a bound NaN as NULL; a float row holds nothing else that is NULL.
      return std::numeric_limits<float>::quiet_NaN();
    default:
      return defaultValue;
  }
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!_db) return std::string(defaultValue);
  ResetOnExit reset{_select.get()};
  if (!SelectValue(key, "string") || sqlite3_column_type(_select.get(), 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return Text(_select.get(), 0);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
  if (!_db) return false;
  sqlite3_stmt* s = _has.get();
  ResetOnExit reset{s};
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogReadFailure(key);
  return rc == SQLITE_ROW;
}

sqlite3_stmt* SqlitePrefsStore::BeginUpsert(std::string_view key, const char* kind) {
  sqlite3_stmt* s = _upsert.get();
  BindText(s, 1, key);
  BindText(s, 2, kind);
  return s;
}

void SqlitePrefsStore::Run(sqlite3_stmt* statement, std::string_view action) {
  ResetOnExit reset{statement};
  if (sqlite3_step(statement) == SQLITE_DONE) return;
  log::Error("Cannot " + std::string(action) + " in " + _file.string() + ": " +
             sqlite3_errmsg(_db));
}

void SqlitePrefsStore::SetInt(std::string_view key, int32_t value) {
  if (!_db) return;
  sqlite3_stmt* s = BeginUpsert(key, "int");
  sqlite3_bind_int(s, 3, value);
  Run(s, "store preference " + Quoted(key));
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
  if (!_db) return;
  sqlite3_stmt* s = BeginUpsert(key, "float");
  sqlite3_bind_double(s, 3, value);
  Run(s, "store preference " + Quoted(key));
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  if (!_db) return;
  sqlite3_stmt* s = BeginUpsert(key, "string");
  BindText(s, 3, value);
  Run(s, "store preference " + Quoted(key));
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  if (!_db) return;
  sqlite3_stmt* s = _delete.get();
  BindText(s, 1, key);
  Run(s, "delete preference " + Quoted(key));
}

void SqlitePrefsStore::DeleteAll() {
  if (!_db) return;
  Run(_deleteAll.get(), "delete all preferences");
}

}  // namespace ph
