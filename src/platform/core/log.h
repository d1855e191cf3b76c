#pragma once
// The game's log: three levels of plain text, to stderr, to an optional log file, and to
// any number of captures (tests assert the exact lines).
//
// Its state is the process's, not an engine's: lines are written before any engine exists
// (options, the folder lock), by code and tests that have none (the store, the file readers,
// the fuzz targets), and stderr and the one log file of a run are the process's anyway.
// Write from the main thread only (the checkpointer and resolver threads do not log).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// How much the log file may hold: when a line would take it past maxBytes, "parkhand.log"
// becomes "parkhand.1.log" (older ones move up to ".<backups>.log", the oldest goes) and a fresh
// file starts, so the log of the last runs is kept at a bounded size.
struct FileLimits {
  size_t maxBytes = 4 * 1024 * 1024;
  size_t backups = 3;
};

// Appends every later line to `file` (created with its folder). False if it cannot be opened.
bool OpenFile(const std::filesystem::path& file, FileLimits limits = {});
void CloseFile();
// Off for tests and benchmarks that would otherwise flood the terminal.
void SetStderrEnabled(bool enabled);

}  // namespace log

// Collects every line logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level, std::string_view text) const;
  void Clear() { _lines.clear(); }

 private:
  friend void log::Write(LogLevel, std::string_view);
  std::vector<LogLine> _lines;
};

}  // namespace ph
