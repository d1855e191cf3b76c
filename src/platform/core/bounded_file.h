#pragma once
// Reading a data file whole, as the game does with its settings, replays and sounds: only a
// regular file (a FIFO would block the game for good and /dev/zero would never end), and
// only up to a size the caller names.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace ph {

// The file's bytes, or nullopt with `error` saying why in a few words ("no such file", "not a
// regular file", "larger than 1048576 bytes", "cannot be read: Permission denied").
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes,
                                           std::string& error);

}  // namespace ph
