/*
 * Copies, checks and replaces whole save databases. Backups and file copies all end in
 * CopyDatabase, which fills a ".part" file through SQLite's backup calls and renames it into
 * place, while ReplaceSave runs the same backup straight into the existing save. BackUp also
 * prunes old copies, relying on the sorted list from Backups. Failures come back as a false or
 * empty result with a message, except in CheckSave, where an empty string means success.
 */
#include "platform/store/save_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

namespace ph::save {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBackupPrefix = "prefs-";
constexpr const char* kBackupSuffix = ".sqlite3";

// Closes the handle on every way out. A failed open can still leave a handle that needs closing,
// and closing null does nothing.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

std::string Message(sqlite3* db, int rc) {
  // SQLite may leave no handle at all when an open fails, so the text then comes from the code
  // alone.
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool Open(const fs::path& file, int flags, Connection& c, std::string& error) {
  const int rc = sqlite3_open_v2(file.c_str(), &c.db, flags, nullptr);
  if (rc == SQLITE_OK) return true;
  error = file.string() + ": " + Message(c.db, rc);
  return false;
}

// Copies all of `source` into `target` in one step; `target` keeps its journal mode.
bool RunBackup(sqlite3* source, sqlite3* target, std::string& error) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    error = sqlite3_errmsg(target);
    return false;
  }
  const int step = sqlite3_backup_step(backup, -1);
  // Called even after a failed step, as it frees the backup object. Both results are tested
  // because finish can return SQLITE_OK after a step that stopped on a busy or locked database.
  const int finish = sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE || finish != SQLITE_OK) {
    error = sqlite3_errmsg(target);
    return false;
  }
  return true;
}

std::string UtcStampMs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  // Milliseconds are padded to three digits, 7 becoming ".007Z", so that stamps have equal width
  // and compare as text in time order.
  std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", static_cast<int>(ms.count()));
  return stamp;
}

bool HasDatabaseHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  std::ifstream in(file, std::ios::binary);
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  // The count rejects files shorter than 16 bytes, an empty one included, which SQLite itself
  // would open as an empty database.
  return in.gcount() == sizeof head && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

}  // namespace

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

bool CopyDatabase(sqlite3* source, const fs::path& target, std::string& error) {
  fs::path part = target;
  part += ".part";
  std::error_code ec;
  fs::remove(part, ec);
  {
    Connection out;
    if (!Open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out, error)) return false;
    // Pages copied from a WAL database can carry its WAL setting in the header. Switching the copy
    // to DELETE mode makes it a single file that needs no log beside it.
    if (!RunBackup(source, out.db, error) || sqlite3_exec(out.db, "PRAGMA journal_mode = DELETE",
                                                          nullptr, nullptr, nullptr) != SQLITE_OK) {
      if (error.empty()) error = sqlite3_errmsg(out.db);
      error = target.string() + ": " + error;
      // Closed by hand so the file is no longer open when it is removed; the null then keeps the
      // destructor from closing it twice.
      sqlite3_close_v2(out.db);
      out.db = nullptr;
      fs::remove(part, ec);
      return false;
    }
  }
  // Runs after the block above has closed the copy, so the finished file is what gets the final
  // name.
  fs::rename(part, target, ec);
  if (ec) {
    error = "rename to " + target.string() + ": " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

bool CopyDatabaseFile(const fs::path& source, const fs::path& target, std::string& error) {
  Connection in;
  // Read-write so that a log left by a killed run is read in; nothing is written.
  if (!Open(source, SQLITE_OPEN_READWRITE, in, error)) return false;
  return CopyDatabase(in.db, target, error);
}

fs::path BackUp(sqlite3* source, const fs::path& dataDir, std::string& error) {
  const fs::path folder = dataDir / kBackupFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return {};
  }
  // Names sort by time; two starts in one millisecond (a crash loop) take the next free name.
  fs::path file = folder / (kBackupPrefix + UtcStampMs() + kBackupSuffix);
  for (int n = 2; fs::exists(file, ec); ++n) {
    file = folder / (kBackupPrefix + UtcStampMs() + "-" + std::to_string(n) + kBackupSuffix);
  }
  if (!CopyDatabase(source, file, error)) return {};
  // Pruning comes after the new copy succeeded, so a failed backup costs no older one.
  std::vector<fs::path> all = Backups(dataDir);
  // With 7 backups this removes indices 0 and 1. Adding on the left avoids size() - kKeptBackups,
  // which would wrap round to a huge unsigned number when there are fewer than 5.
  for (size_t i = 0; i + kKeptBackups < all.size(); ++i) fs::remove(all[i], ec);
  return file;
}

fs::path BackUpFile(const fs::path& save, const fs::path& dataDir, std::string& error) {
  Connection in;
  if (!Open(save, SQLITE_OPEN_READWRITE, in, error)) return {};
  return BackUp(in.db, dataDir, error);
}

std::vector<fs::path> Backups(const fs::path& dataDir) {
  std::vector<fs::path> found;
  std::error_code ec;
  // If the folder is missing, the error code makes this an end iterator and the list stays empty.
  for (const auto& entry : fs::directory_iterator(dataDir / kBackupFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // The suffix test also skips a ".sqlite3.part" file left by an interrupted copy.
    if (name.starts_with(kBackupPrefix) && name.ends_with(kBackupSuffix)) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string CheckSave(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "not a regular file";
  if (!HasDatabaseHeader(file)) return "not an SQLite database";
  Connection c;
  std::string error;
  if (!Open(file, SQLITE_OPEN_READONLY, c, error)) return "cannot be opened";
  // Reads the first column of the first row. No row at all counts as success and leaves `out` as
  // it was, and NULL becomes "". The text is copied before finalize, which frees it.
  auto firstText = [&](const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(c.db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  std::string check;
  if (!firstText("PRAGMA integrity_check", check)) return "cannot be read as a database";
  if (check != "ok") return "integrity check failed";
  std::string shape;
  // Folds the columns into one string of name and primary-key position, in table order. Without a
  // prefs table, group_concat has no rows and gives NULL, which arrives here as an empty shape.
  if (!firstText("SELECT group_concat(name || ':' || pk, ',') FROM "
                 "(SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid)",
                 shape)) {
    return "cannot be read as a database";
  }
  if (shape.empty()) return "no prefs table";
  if (shape != "key:1,kind:0,value:0") return "the prefs table has other columns";
  std::string strangers;
  // NULL needs its own test: NULL NOT IN (...) is NULL, not true, so WHERE would pass over such
  // rows.
  if (!firstText("SELECT count(*) FROM prefs WHERE kind IS NULL OR "
                 "kind NOT IN ('int', 'float', 'string')",
                 strangers) ||
      strangers != "0") {
    return "rows of a kind other than int, float and string";
  }
  return {};
}

bool ReplaceSave(const fs::path& source, const fs::path& save, std::string& error) {
  Connection in;
  if (!Open(source, SQLITE_OPEN_READONLY, in, error)) return false;
  Connection out;
  if (!Open(save, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out, error)) return false;
  // The backup writes to `save` inside a transaction, so a failed copy is rolled back and the old
  // content remains.
  if (!RunBackup(in.db, out.db, error)) {
    error = save.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace ph::save
