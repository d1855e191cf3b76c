/*
 * Sends each logged line to stderr, to the open log file and to the live captures, all through
 * Write, which the three level functions call. One process-wide LogState holds these targets, and
 * opening or closing the file, switching stderr and creating or destroying a capture change it.
 * The targets are independent, so a line still reaches the captures with stderr off and no file
 * open.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace ph {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> stderrLogger;
  std::shared_ptr<spdlog::logger> fileLogger;
  bool stderrEnabled = true;
  // Not owned: a capture adds itself when built and takes itself out when destroyed.
  std::vector<LogCapture*> captures;

  LogState() {
    stderrLogger = std::make_shared<spdlog::logger>(
        "parkhand", std::make_shared<spdlog::sinks::stderr_sink_st>());
    stderrLogger->set_pattern("[%l] %v");
  }
};

// Built on the first call, so lines can be logged at any point of start-up without a set-up step.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace log {

// The text is passed on as it is, not as a format string, so braces in it are printed.
void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.stderrEnabled) s.stderrLogger->log(ToSpd(level), text);
  if (s.fileLogger) {
    s.fileLogger->log(ToSpd(level), text);
    // Lines reach the file at once: a crash must not eat the reason for it.
    s.fileLogger->flush();
  }
  for (LogCapture* c : s.captures) c->_lines.push_back({level, std::string(text)});
}

void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

bool OpenFile(const std::filesystem::path& file, FileLimits limits) {
  try {
    std::filesystem::create_directories(file.parent_path());
    auto logger = std::make_shared<spdlog::logger>(
        "parkhand-file", std::make_shared<spdlog::sinks::rotating_file_sink_st>(
                             file.string(), limits.maxBytes, limits.backups));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Replaced only once the new file has opened: after a failure an earlier file stays in use and
    // also receives the error line below.
    State().fileLogger = std::move(logger);
    return true;
  } catch (const std::exception& e) {
    Error(std::string("Cannot open the log file ") + file.string() + ": " + e.what());
    return false;
  }
}

void CloseFile() {
  // The state holds the only reference to this logger, so dropping it closes the file.
  State().fileLogger.reset();
}

void SetStderrEnabled(bool enabled) {
  State().stderrEnabled = enabled;
}

}  // namespace log

LogCapture::LogCapture() {
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return Count(level, text) > 0;
}

// Compares the level and the whole text: after Info("ab"), counting "a" at Info gives 0.
size_t LogCapture::Count(LogLevel level, std::string_view text) const {
  return std::count_if(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace ph
