/*
 * Creates the folder if needed, opens a lock file in it and takes an exclusive flock, with the
 * returned object owning the descriptor that carries the lock. Moves pass the descriptor on and
 * leave -1 behind, so the moved-from object closes nothing.
 */
#include "platform/store/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace ph {

std::optional<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir,
                                                std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "cannot create the data folder " + dataDir.string() + ": " + ec.message();
    return std::nullopt;
  }
  const std::filesystem::path file = dataDir / kFileName;
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock with
  // it.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close and the string building, which may change errno.
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK
                ? "the data folder " + dataDir.string() + " is in use by another copy of the game"
                : "cannot lock " + file.string() + ": " + std::strerror(why);
    return std::nullopt;
  }
  return DataDirLock(fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  // Without this test a self-move would close the descriptor and go on holding its number.
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace ph
