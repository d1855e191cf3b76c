/*
 * Copies the save database out of the data folder, or replaces it with a file from elsewhere.
 * Export locks the folder, checks the save and copies it. Import checks the incoming file before
 * it locks, then puts the current save out of harm's way, and only then replaces it. Each failure
 * is logged where it happens and ends the command with a nonzero exit code.
 */
#include "app/save_commands.h"

#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite_prefs_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kRefusedExitCode = 2;

// The caller must keep the returned lock in a local until its work on the folder is done. An empty
// result has already been logged, so the caller only has to return its exit code.
std::optional<ph::DataDirLock> LockOrSay(const fs::path& dataDir) {
  std::string error;
  std::optional<ph::DataDirLock> lock = ph::DataDirLock::Acquire(dataDir, error);
  if (!lock) ph::log::Error("Cannot use the save: " + error + ".");
  return lock;
}

// Renames a save that is no save, with its companions, so nothing of it is lost.
bool MoveAside(const fs::path& save, fs::path& aside, std::string& error) {
  aside = save;
  aside += ".replaced-" + ph::save::UtcStamp();
  std::error_code ec;
  // A taken name gets a counter, starting at 2: after .replaced-STAMP comes .replaced-STAMP-2,
  // then -3. The stamp is read afresh on each round.
  for (int n = 2; fs::exists(aside, ec); ++n) {
    aside = save;
    aside += ".replaced-" + ph::save::UtcStamp() + "-" + std::to_string(n);
  }
  fs::rename(save, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // SQLite finds these files by the database's name plus the suffix, so they must follow the
  // rename. Left behind, they would sit beside the new save as if they were its own.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path from = save, to = aside;
    from += suffix;
    to += suffix;
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
  return true;
}

}  // namespace

int ExportSave(const fs::path& dataDir, const fs::path& file) {
  std::optional<ph::DataDirLock> lock = LockOrSay(dataDir);
  if (!lock) return kFolderInUseExitCode;
  const fs::path save = dataDir / ph::SqlitePrefsStore::kFileName;
  // An empty string means the save passed; otherwise the text is the reason, worded to fit into
  // the log line.
  const std::string problem = ph::save::CheckSave(save);
  if (!problem.empty()) {
    ph::log::Error("Cannot export " + save.string() + ": " + problem + ".");
    return kRefusedExitCode;
  }
  std::string error;
  if (!ph::save::CopyDatabaseFile(save, file, error)) {
    ph::log::Error("Cannot export the save to '" + file.string() + "': " + error + ".");
    return kRefusedExitCode;
  }
  ph::log::Info("Exported " + save.string() + " to " + file.string());
  return 0;
}

int ImportSave(const fs::path& dataDir, const fs::path& file) {
  // Checked before the folder is touched: a refused file changes nothing.
  const std::string problem = ph::save::CheckSave(file);
  if (!problem.empty()) {
    ph::log::Error("Save file '" + file.string() + "' is not a Parkhand save: " + problem +
                   "; nothing was imported.");
    return kRefusedExitCode;
  }
  std::optional<ph::DataDirLock> lock = LockOrSay(dataDir);
  if (!lock) return kFolderInUseExitCode;

  const fs::path save = dataDir / ph::SqlitePrefsStore::kFileName;
  std::error_code ec;
  std::string error;
  // Ends the final log line, telling the player where the previous save went; the branches below
  // overwrite it when a file was there.
  std::string before = "there was no save before";
  if (fs::exists(save, ec)) {
    if (ph::save::CheckSave(save).empty()) {
      const fs::path backup = ph::save::BackUpFile(save, dataDir, error);
      if (backup.empty()) {
        ph::log::Error("Cannot back up the current save (" + error + "); nothing was imported.");
        return kRefusedExitCode;
      }
      before = "the save before it is in " + backup.string();
    } else {
      fs::path aside;
      if (!MoveAside(save, aside, error)) {
        ph::log::Error("Cannot move the current save aside (" + error + "); nothing was imported.");
        return kRefusedExitCode;
      }
      before = "the file there before, no save, is now " + aside.string();
    }
  }
  // A failure from here on leaves the backup or the renamed file where it is, so the old content
  // can still be found.
  if (!ph::save::ReplaceSave(file, save, error)) {
    ph::log::Error("Cannot import '" + file.string() + "': " + error + ".");
    return kRefusedExitCode;
  }
  ph::log::Info("Imported " + file.string() + " into " + save.string() + "; " + before + ".");
  return 0;
}

}  // namespace app
