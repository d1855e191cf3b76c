#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/options.h"

namespace fs = std::filesystem;

namespace {

struct CommandResult {
  int exitCode;
  std::string output;
};

// Runs the real binary, as a player would from a shell.
CommandResult RunParkhand(const std::string& args) {
  const std::string cmd = std::string(PARKHAND_BINARY_DIR) + "/parkhand " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("parkhand-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  return dir;
}

TEST(CommandLineTest, HeadlessRunPrintsSummaryAndKeepsSaveAndLogInDataDir) {
  const fs::path dir = TempDir("headless");
  const auto r = RunParkhand("--headless --frames 120 --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("parkhand: frames=120 sim=2.000s"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(dir / "parkhand.log"));
  fs::remove_all(dir);
}

TEST(CommandLineTest, BadOptionsFailWithAMessageNamingThem) {
  auto r = RunParkhand("--bogus");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--bogus"), std::string::npos) << r.output;
  r = RunParkhand("--headless --frames -3");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
  r = RunParkhand("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("parkhand "), std::string::npos);
}

TEST(CommandLineTest, DataDirFallsBackThroughEnvironment) {
  setenv("PARKHAND_DATA_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/tmp/from-env"));
  EXPECT_EQ(app::ResolveDataDir("/x"), fs::path("/x"));
  unsetenv("PARKHAND_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/tmp/xdg/parkhand"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/home/p/.local/share/parkhand"));
}

TEST(CommandLineTest, SimSecondsStopsOnTime) {
  app::Options o;
  o.headless = true;
  o.simSeconds = 600;
  o.dataDir = TempDir("sim");
  o.assetsDir = fs::path(PARKHAND_SOURCE_DIR) / "assets";
  app::GameApp game(o);
  EXPECT_EQ(game.Run(), 0);
  EXPECT_EQ(game.Summary().frames, 36000u);
  EXPECT_NEAR(game.Summary().simSeconds, 600.0, 1e-6);
  EXPECT_EQ(game.Summary().scene, "Game");
  fs::remove_all(o.dataDir);
}

}  // namespace
