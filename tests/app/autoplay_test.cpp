#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/replay.h"
#include "game_runs.h"

namespace {

using namespace app_test;

// Each test plays minutes of the whole game through the real binary: 4-8 s in the release
// build, two to three minutes under the sanitizers.

int EarnedAtCompletion(const std::string& output) {
  static const std::regex line("autoplay: [0-9.]+s tutorial complete, earned ([0-9]+) so far");
  std::smatch m;
  return std::regex_search(output, m, line) ? std::stoi(m[1]) : -1;
}

// From a fresh save the bot, steering the joystick axes alone, walks the whole tutorial, then
// keeps the park running: after 900 simulated seconds the tutorial is stored as complete,
// every zone the tutorial sells is bought, and the park earned more after the tutorial than
// during it.
TEST(AutoplayTest, AFreshSaveIsPlayedThroughTheTutorialAndEarnsMoreAfterIt) {
  SKIP_UNDER_SANITIZERS();
  const fs::path dir = TempDir("autoplay");
  const auto r = RunParkhand("--headless --autoplay --sim-seconds 900 --no-network --data-dir " +
                             dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int atCompletion = EarnedAtCompletion(r.output);
  ASSERT_GT(atCompletion, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: "), std::string::npos);

  auto store = ph::OpenPrefsStore(dir);
  EXPECT_EQ(store->GetInt("TutorialComplete", 0), 1);
  for (const char* zone : {"BusStopZone", "TicketWindowsZone", "SpinnerZone"})
    EXPECT_EQ(store->GetInt(std::string(zone) + "_currentCost", -1), 0) << zone;
  const int earned = store->GetInt("MoneyEarned", 0);
  EXPECT_GT(earned - atCompletion, atCompletion) << "earned " << earned << " in all";
  // What it earned it spends: the next ride's zone is bought too.
  EXPECT_EQ(store->GetInt("SwingBoatZone_currentCost", -1), 0);
  // Its closing line counts the ticket holders it brought to each ride it found bought; it
  // buys nothing for a ride it brought nobody to.
  static const std::regex counts(
      "autoplay: ticket holders brought to each ride: Spinner ([0-9]+), SwingBoat ([0-9]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, counts)) << r.output;
  EXPECT_GT(std::stoi(m[1]), 100) << m[0];
  if (std::stoi(m[2]) == 0) {
    EXPECT_EQ(store->GetInt("SwingBoat_queue_level", 0), 0);
    EXPECT_EQ(store->GetInt("SwingBoat_duration_level", 0), 0);
  }
  store.reset();
  fs::remove_all(dir);
}

// The bot's input is the joystick axes a replay carries: a recorded autoplay session played
// back from a fresh save ends in the same save, row for row.
TEST(AutoplayTest, ARecordedSessionReplaysToTheSameSave) {
  SKIP_UNDER_SANITIZERS();
  const fs::path played = TempDir("autoplay-rec"), replayed = TempDir("autoplay-rep");
  const fs::path replay = played.string() + ".json";
  auto r = RunParkhand("--headless --autoplay --sim-seconds 240 --seed 7 --no-network --record " +
                       replay.string() + " --data-dir " + played.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // It names the level it was made on, the park by default.
  std::string error;
  const auto recorded = app::ReadReplay(replay, error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->level, "park");
  r = RunParkhand("--headless --no-network --replay " + replay.string() + " --data-dir " +
                  replayed.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto rows = StoredRows(played / "prefs.sqlite3");
  ASSERT_GT(rows.size(), 5u);
  EXPECT_EQ(rows, StoredRows(replayed / "prefs.sqlite3"));
  fs::remove_all(played);
  fs::remove_all(replayed);
  fs::remove(replay);
}

}  // namespace
