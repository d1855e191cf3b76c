#pragma once
// Points OpenAL Soft at its wave-file backend, which mixes in real time and writes what a
// speaker would have received. OpenAL Soft reads its configuration once, at its first call, so
// this must run before any device is opened in the process.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ph::test {

// Returns the file the mix is written to; its folder also holds the configuration.
inline std::filesystem::path ConfigureWaveRecorder(const std::string& channels) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("parkhand-openal-" + channels + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto recording = dir / "mix.wav";
  const auto config = dir / "alsoft.conf";
  // 16-bit without dither, so a muted source records as exact zeros.
  std::ofstream(config) << "[general]\ndrivers=wave\nchannels=" << channels
                        << "\nsample-type=int16\ndither=false\n[wave]\nfile=" << recording.string()
                        << "\n";
  setenv("ALSOFT_CONF", config.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  return recording;
}

}  // namespace ph::test
