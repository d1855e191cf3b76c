#pragma once
// `parkhand --export-save FILE` and `--import-save FILE`: the player's own copies of a save.
// Both hold the data folder's lock, so they never run beside a game on the same save.

#include <filesystem>

namespace app {

// Exit codes: 0 done, 2 refused (the message says why), 3 the folder is in use.
inline constexpr int kFolderInUseExitCode = 3;

// Copies the save of `dataDir` to `file` as one SQLite file.
int ExportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file);
// Refuses `file` unless it is a save of ours (save::CheckSave); otherwise backs up the
// current save into backups/ (a current save that is no save is moved aside instead) and
// makes `file`'s content the save.
int ImportSave(const std::filesystem::path& dataDir, const std::filesystem::path& file);

}  // namespace app
