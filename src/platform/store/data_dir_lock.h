#pragma once
// One game per data folder: an advisory lock (flock) on `parkhand.lock` in the folder, held
// for as long as the object lives. The kernel drops it when the process ends, however it ends,
// so a crash or a kill never leaves a folder locked.

#include <filesystem>
#include <optional>
#include <string>

namespace ph {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "parkhand.lock";

  // Takes the lock without waiting, creating the folder and the lock file if missing. Empty,
  // with `error` saying why, when another holder has it or the file cannot be made. Two
  // holders in one process exclude each other too.
  static std::optional<DataDirLock> Acquire(const std::filesystem::path& dataDir,
                                            std::string& error);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : _fd(fd) {}
  int _fd = -1;
};

}  // namespace ph
