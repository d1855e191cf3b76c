#include "platform/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ph {
namespace {

// Closes the descriptor on every way out of the read.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int Get() const { return _fd; }

 private:
  int _fd;
};

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string& error) {
  // Non-blocking, so that opening a FIFO nobody writes to returns at once; the type check
  // below refuses it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    error =
        errno == ENOENT ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    error = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t have = 0;
  // The file may grow while it is read: one byte past the cap is enough to refuse it.
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > maxBytes) {
        error = tooLarge;
        return std::nullopt;
      }
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t n = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > maxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  bytes.resize(have);
  return bytes;
}

}  // namespace ph
