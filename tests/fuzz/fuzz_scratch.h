#pragma once
// A private scratch folder for one fuzzing process: targets that read files write each
// input there first, and start every input from an empty folder.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("parkhand-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Empties the scratch folder and writes `data` into it as `name`; the file's path.
inline std::filesystem::path WriteInput(const char* name, const uint8_t* data, size_t size) {
  const auto& dir = ScratchDir();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  const auto file = dir / name;
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace fuzz
