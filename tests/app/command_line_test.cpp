/*
 * Checks the program's command line from outside and from within. Most tests start the built
 * binary through a shell, with a scratch data folder where the run needs one, and judge it by its
 * exit code, its printed text and the files it leaves behind. StoredKeys opens the save only after
 * the process has ended, and its sorted result is compared whole with kFreshKeys, so an extra or
 * missing key fails. The last two tests call the app's code in the test process itself.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "game_runs.h"

namespace {

using namespace app_test;

TEST(CommandLineTest, HeadlessRunPrintsSummaryAndKeepsSaveAndLogInDataDir) {
  const fs::path dir = TempDir("headless");
  // 120 frames at 60 a second make the 2.000 s expected in the summary.
  const auto r = RunParkhand("--headless --no-network --frames 120 --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The boot scene hands over to the game scene within the run.
  EXPECT_NE(r.output.find("parkhand: frames=120 sim=2.000s"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("scene=Game"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(dir / "parkhand.log"));
  fs::remove_all(dir);
}

TEST(CommandLineTest, StatsPrintsTheFramePercentilesAfterTheSummary) {
  const fs::path dir = TempDir("stats");
  const auto r =
      RunParkhand("--headless --no-network --frames 90 --stats --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const size_t summary = r.output.find("parkhand: frames=90");
  // Both are positions in the output, so comparing them checks the order. A missing summary gives
  // npos, the largest size_t, and fails the comparison as well.
  const size_t stats = r.output.find("parkhand: stats frames=90 sim_ms p50=");
  ASSERT_NE(stats, std::string::npos) << r.output;
  EXPECT_LT(summary, stats) << r.output;
  // The search starts at the stats line, so the same text printed earlier would not count.
  EXPECT_NE(r.output.find("drawn=0 render_ms none", stats), std::string::npos) << r.output;
  EXPECT_EQ(RunParkhand("--headless --no-network --frames 5 --data-dir " + dir.string())
                .output.find("parkhand: stats"),
            std::string::npos);
  fs::remove_all(dir);
}

// Gives the keys in sorted order, or an empty list when the save can't be opened, which then fails
// a comparison with kFreshKeys. Read-only mode without the create flag keeps the check from making
// a missing database itself.
std::vector<std::string> StoredKeys(const fs::path& db) {
  sqlite3* h = nullptr;
  std::vector<std::string> keys;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // SQLite takes a plain C callback, so the lambda captures nothing and reaches the list through
    // the void pointer. Returning 0 asks for the next row; any other value would stop the query.
    sqlite3_exec(
        h, "select key from prefs order by key",
        [](void* out, int, char** v, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
          return 0;
        },
        &keys, nullptr);
  }
  // Closed on both paths, since a failed open can still hand back a handle to release.
  sqlite3_close(h);
  return keys;
}

// A fresh save holds only what the game itself changed: the tutorial's pile starts with money,
// counted as earned.
const std::vector<std::string> kFreshKeys = {"MoneyEarned", "TutorialMoneyPile_money"};

TEST(CommandLineTest, AFreshRunWritesNoFrameworkKeys) {
  const fs::path dir = TempDir("fresh");
  const auto r = RunParkhand("--headless --no-network --frames 60 --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredKeys(dir / "prefs.sqlite3"), kFreshKeys);
  fs::remove_all(dir);
}

TEST(CommandLineTest, GarbageSettingsAndGarbageSaveAreLoggedAndSurvived) {
  const fs::path dir = TempDir("garbage");
  const fs::path assets = dir / "assets";
  // Also creates the data folder above it, which TempDir only names; the two garbage files could
  // not be written without it.
  fs::create_directories(assets);
  fs::copy(fs::path(PARKHAND_SOURCE_DIR) / "assets/levels", assets / "levels");
  // The unnamed streams close at the end of their statements, so the bytes are on disk before the
  // binary starts.
  std::ofstream(assets / "BasaltSettings.json") << "{ this is not json";
  std::ofstream(dir / "prefs.sqlite3") << "garbage bytes, not a database at all";
  const auto r = RunParkhand("--headless --no-network --frames 60 --data-dir " + dir.string() +
                             " --assets " + assets.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("BasaltSettings.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[error]"), std::string::npos) << r.output;
  bool keptAside = false;
  // The set-aside file's name is known only up to its prefix, so the folder is scanned. Its bytes
  // must match what was written, which shows the old save was kept unchanged.
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
      std::ifstream in(e.path());
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      keptAside = bytes == "garbage bytes, not a database at all";
    }
  EXPECT_TRUE(keptAside);
  // Under the usual name there is now a working save, with the same keys as after a fresh run.
  EXPECT_EQ(StoredKeys(dir / "prefs.sqlite3"), kFreshKeys);
  fs::remove_all(dir);
}

TEST(CommandLineTest, BadOptionsFailWithAMessageNamingThem) {
  auto r = RunParkhand("--bogus");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--bogus"), std::string::npos) << r.output;
  r = RunParkhand("--headless --frames -3");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
  r = RunParkhand("--headless --msaa 3");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--msaa"), std::string::npos) << r.output;
  r = RunParkhand("--headless --max-fps -1");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--max-fps"), std::string::npos) << r.output;
  r = RunParkhand("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("parkhand "), std::string::npos);
}

TEST(CommandLineTest, DataDirFallsBackThroughEnvironment) {
  setenv("PARKHAND_DATA_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/tmp/from-env"));
  EXPECT_EQ(app::ResolveDataDir("/x"), fs::path("/x"));
  // Each variable is removed before the next one is tried, so it can't supply the answer in its
  // place.
  unsetenv("PARKHAND_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/tmp/xdg/parkhand"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::ResolveDataDir(""), fs::path("/home/p/.local/share/parkhand"));
}

TEST(CommandLineTest, SimSecondsStopsOnTime) {
  app::Options o = HeadlessOptions(TempDir("sim"));
  o.simSeconds = 600;
  app::GameApp game(o);
  EXPECT_EQ(game.Run(), 0);
  // 600 simulated seconds at 60 frames each: exactly 36000, with no frame more or less.
  EXPECT_EQ(game.Summary().frames, 36000u);
  EXPECT_NEAR(game.Summary().simSeconds, 600.0, 1e-6);
  EXPECT_EQ(game.Summary().scene, "Game");
  fs::remove_all(o.dataDir);
}

}  // namespace
