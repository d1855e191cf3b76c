#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform/store/prefs_store.h"

namespace {

using namespace app_test;

std::vector<std::vector<long long>> ReadRows(const fs::path& csv, std::string& header) {
  std::ifstream in(csv);
  std::getline(in, header);
  std::vector<std::vector<long long>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<long long> row;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) row.push_back(std::stoll(f));
    rows.push_back(row);
  }
  return rows;
}

// The ride's round from a save past the tutorial (its bus stop and ticket building bought,
// 750) with 1000 in the wallet, all of it as earned: the spinning ride bought for 150, four
// riders paying 25 each onto its pile. A row a second, and the last row what the save holds
// at the end, its money all accounted for.
TEST(EconomyCsvTest, AReplayWritesOneRowPerSecondEndingAtTheSavedMoney) {
  const fs::path dir = TempDir("economy");
  const fs::path csv = dir / "economy.csv";
  SeedPastTheTutorial(dir);
  {
    auto store = ph::OpenPrefsStore(dir);
    store->SetInt("Money", 1000);
    store->SetInt("MoneyEarned", 1750);
  }
  const CommandResult r =
      RunParkhand("--headless --no-network --data-dir " + dir.string() +
                  " --assets " PARKHAND_SOURCE_DIR "/assets --replay " PARKHAND_SOURCE_DIR
                  "/tests/replays/ride_round.json --economy-csv " +
                  csv.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto sim = SimulatedSummary(r.output);
  const double simSeconds = std::stod(sim.substr(sim.find("sim=") + 4));

  std::string header;
  const auto rows = ReadRows(csv, header);
  EXPECT_EQ(header, "time,wallet,earned,spent,visitors,rides_bought,upgrades_bought");
  ASSERT_EQ(rows.size(), static_cast<size_t>(simSeconds + 1e-6)) << sim;
  bool visitorsSeen = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], static_cast<long long>(i + 1));
    EXPECT_GE(row[1], 0);
    EXPECT_GE(row[3], 0) << "nothing spent that was not earned";
    EXPECT_LE(row[1] + row[3], row[2]) << "wallet and spending come out of what was earned";
    if (i > 0) {
      EXPECT_GE(row[2], rows[i - 1][2]) << "earnings never shrink";
      EXPECT_GE(row[3], rows[i - 1][3]) << "spending is never undone";
      EXPECT_GE(row[5], rows[i - 1][5]);
    }
    visitorsSeen = visitorsSeen || row[4] > 0;
  }
  EXPECT_TRUE(visitorsSeen);
  const auto& last = rows.back();
  auto store = ph::OpenPrefsStore(dir);
  EXPECT_EQ(last[1], store->GetInt("Money", -1));
  EXPECT_EQ(last[2], store->GetInt("MoneyEarned", -1));
  // Earned = wallet + piles + spent: the spending worked out from the zones' prices matches
  // the money that left the wallet.
  long long onPiles = 0;
  for (const std::string& row : StoredRows(dir / "prefs.sqlite3")) {
    const std::string key = row.substr(0, row.find('|'));
    if (key.ends_with("_money")) onPiles += store->GetInt(key, 0);
  }
  EXPECT_GE(store->GetInt("SpinnerPile_money", -1), 100);
  EXPECT_EQ(last[2], last[1] + onPiles + last[3]);
  EXPECT_EQ(rows.front()[3], 750);
  EXPECT_EQ(last[3] - rows.front()[3], 150);
  EXPECT_EQ(last[5] - rows.front()[5], 1) << "the spinning ride's zone";
  EXPECT_EQ(last[6], 0);
  store.reset();
  fs::remove_all(dir);
}

TEST(EconomyCsvTest, AnUnwritableFileStopsTheRunWithOneLineAndExitCode2) {
  const fs::path dir = TempDir("economy-bad");
  const CommandResult r =
      RunParkhand("--headless --frames 5 --no-network --data-dir " + dir.string() +
                  " --economy-csv " + dir.string() + "/no/such/folder/e.csv");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  EXPECT_NE(r.output.find("no/such/folder/e.csv': cannot be written"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3")) << "a run that cannot start touches no save";
  fs::remove_all(dir);
}

}  // namespace
