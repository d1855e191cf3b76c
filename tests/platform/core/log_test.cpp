/*
 * Runs the file log against a real temporary directory: first through far more text than one file
 * may hold, then through two short runs in a row. A run is OpenFile, some Info calls and
 * CloseFile, and the files are inspected after the last close. Both tests share the stderr switch,
 * so each turns it back on.
 */
#include "platform/core/log.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LogFile, StaysUnderItsCapAndKeepsThreeOlderFilesAcrossRuns) {
  // The process id keeps two test processes out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("parkhand-log-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "parkhand.log";
  const ph::log::FileLimits limits;
  ph::log::SetStderrEnabled(false);
  ASSERT_TRUE(ph::log::OpenFile(file));
  ph::log::Info("first run");
  ph::log::CloseFile();
  // A later run appends to the same file.
  ASSERT_TRUE(ph::log::OpenFile(file));
  const std::string line(200, 'x');
  size_t written = 0;
  while (written < 6 * limits.maxBytes) {
    ph::log::Info(line);
    written += line.size();
    // Checked after every line, because a file that overshot and was rotated later would pass a
    // check at the end.
    ASSERT_LE(fs::file_size(file), limits.maxBytes);
  }
  ph::log::CloseFile();
  ph::log::SetStderrEnabled(true);

  for (size_t i = 1; i <= limits.backups; ++i) {
    const fs::path older = dir / ("parkhand." + std::to_string(i) + ".log");
    ASSERT_TRUE(fs::exists(older)) << older;
    EXPECT_LE(fs::file_size(older), limits.maxBytes);
  }
  // The oldest file must be dropped, not pushed on to one more number.
  EXPECT_FALSE(fs::exists(dir / ("parkhand." + std::to_string(limits.backups + 1) + ".log")));
  fs::remove_all(dir);
}

TEST(LogFile, ANewRunAppendsToTheLogOfTheLastOne) {
  const fs::path dir = fs::temp_directory_path() / ("parkhand-log2-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "parkhand.log";
  ph::log::SetStderrEnabled(false);
  for (const char* run : {"run one", "run two"}) {
    ASSERT_TRUE(ph::log::OpenFile(file));
    ph::log::Info(run);
    ph::log::CloseFile();
  }
  ph::log::SetStderrEnabled(true);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[info] run one"), std::string::npos) << text;
  EXPECT_NE(text.find("[info] run two"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
