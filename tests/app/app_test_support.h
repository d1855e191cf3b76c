#pragma once
// What the app's tests share: running the real binary, scratch folders, and reading a save.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/store/prefs_store.h"

namespace app_test {

namespace fs = std::filesystem;

struct CommandResult {
  int exitCode;
  std::string output;
};

// Runs a shell command and collects what it prints.
inline CommandResult RunShell(const std::string& cmd) {
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs the real binary, as a player would from a shell.
inline CommandResult RunParkhand(const std::string& args) {
  return RunShell(std::string(PARKHAND_BINARY_DIR) + "/parkhand " + args + " 2>&1");
}

// The same in a window on an X display of its own. Windowed tests run side by side on one
// display, and without a window manager the newest window takes the focus: a game that loses
// it draws nothing more (it pauses in the background). A test that counts drawn frames needs
// its window to keep the focus.
inline CommandResult RunParkhandOnItsOwnDisplay(const std::string& args) {
  return RunShell("xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(PARKHAND_BINARY_DIR) +
                  "/parkhand " + args + " 2>&1");
}

inline fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("parkhand-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  return dir;
}

// A save with the tutorial done and each of `zones` bought.
inline void SeedBought(const fs::path& dataDir, std::initializer_list<const char*> zones) {
  auto store = ph::OpenPrefsStore(dataDir);
  store->SetInt("TutorialComplete", 1);
  for (const char* zone : zones) store->SetInt(std::string(zone) + "_currentCost", 0);
}

// A save past the first play: the tutorial done, so the bus stop and the ticket building it
// has the player buy are bought.
inline void SeedPastTheTutorial(const fs::path& dataDir) {
  SeedBought(dataDir, {"BusStopZone", "TicketWindowsZone"});
}

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Every row of the save as "key|kind|value", in key order; {"<no save>"} when it cannot be
// opened.
inline std::vector<std::string> StoredRows(const fs::path& db) {
  std::vector<std::string> rows;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return {"<no save>"};
  }
  sqlite3_exec(
      h, "select key, kind, value from prefs order by key",
      [](void* out, int n, char** v, char**) {
        std::string row;
        for (int i = 0; i < n; ++i) row += std::string(i ? "|" : "") + (v[i] ? v[i] : "null");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(h);
  return rows;
}

// The summary line without its wall-clock figures, which differ from run to run.
inline std::string SimulatedSummary(const std::string& output) {
  const auto at = output.find("parkhand: frames=");
  if (at == std::string::npos) return "<no summary>";
  const std::string line = output.substr(at, output.find('\n', at) - at);
  const auto wall = line.find(" wall=");
  const auto scene = line.find(" scene=");
  if (wall == std::string::npos || scene == std::string::npos) return line;
  return line.substr(0, wall) + line.substr(scene);
}

}  // namespace app_test
