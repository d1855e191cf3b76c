#pragma once
// Whole copies of a save: the backups made at every start, export and import. Copies go
// through SQLite's online backup, so they hold exactly the committed state (the write-ahead
// log included) and never a half-written page.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace ph::save {

inline constexpr const char* kBackupFolder = "backups";
inline constexpr int kKeptBackups = 5;

// The time now in UTC as a file-name stamp ("20261224T070402Z"), for files moved aside.
std::string UtcStamp();

// Copies the open database `source` into `target` as one self-contained file (no -wal):
// written beside it first and renamed over it, so `target` is either the old file or the
// whole copy. False with `error` on failure.
bool CopyDatabase(sqlite3* source, const std::filesystem::path& target, std::string& error);
// The same from a database file.
bool CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::string& error);

// A copy of `source` as `backups/prefs-<UTC time with ms>.sqlite3` in `dataDir`; only the
// newest kKeptBackups stay. The new file's path, or empty with `error`.
std::filesystem::path BackUp(sqlite3* source, const std::filesystem::path& dataDir,
                             std::string& error);
// The same from the save file `save` (opened for the copy, never written).
std::filesystem::path BackUpFile(const std::filesystem::path& save,
                                 const std::filesystem::path& dataDir, std::string& error);
// The backups in `dataDir`, oldest first.
std::vector<std::filesystem::path> Backups(const std::filesystem::path& dataDir);

// Empty when `file` is a save of ours: an SQLite database that passes integrity_check and
// has the prefs table, with its three columns, and only the kinds 'int', 'float' and
// 'string'. Otherwise what is wrong, in a few words.
std::string CheckSave(const std::filesystem::path& file);

// Replaces the content of the save `save` (created if missing) with that of `source`, in one
// transaction of the backup. The caller checks `source` first and holds the folder's lock.
bool ReplaceSave(const std::filesystem::path& source, const std::filesystem::path& save,
                 std::string& error);

}  // namespace ph::save
