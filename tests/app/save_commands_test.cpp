// One game per save, and the player's own copies of it: --export-save and --import-save, run
// as the real binary.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app_test_support.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/save_file.h"

namespace {

using namespace app_test;

// Each entry becomes its relative path plus its size, or "dir" for anything but a regular file, so
// a file added, removed or resized changes the set. A rewrite that keeps the size does not show
// here.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    names.insert(fs::relative(entry.path(), dir).string() + " " +
                 (entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir"));
  }
  return names;
}

// Ends in a space because the tests append the folder's path directly.
const std::string kRun = "--headless --no-network --frames 30 --data-dir ";

TEST(SaveCommandsTest, ASecondCopyOnTheSameFolderSaysSoAndTouchesNothing) {
  // The first run fills the folder, so there is a log and a save to compare against later.
  const fs::path dir = TempDir("locked");
  ASSERT_EQ(RunParkhand(kRun + dir.string()).exitCode, 0);
  std::string error;
  // This test process plays the first copy.
  std::optional<ph::DataDirLock> first = ph::DataDirLock::Acquire(dir, error);
  ASSERT_TRUE(first) << error;
  const std::set<std::string> before = Listing(dir);
  // The listing misses a rewrite of the same length, so the log's write time is held as well.
  const auto before_time = fs::last_write_time(dir / "parkhand.log");

  // Both a normal run and an export must be refused. The export's target lies inside the listed
  // folder, so a file written despite the refusal would show up in the comparison below.
  for (const std::string& args : {kRun + dir.string(), "--export-save " + (dir / "x").string() +
                                                           " --data-dir " + dir.string()}) {
    const auto r = RunParkhand(args);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(
        r.output.find("the data folder " + dir.string() + " is in use by another copy of the game"),
        std::string::npos)
        << r.output;
  }
  EXPECT_EQ(Listing(dir), before);
  EXPECT_EQ(fs::last_write_time(dir / "parkhand.log"), before_time);

  // Destroying the lock frees the folder within this process; the same command that gave 3 must
  // now give 0, which ties the refusal to the lock alone.
  first.reset();
  EXPECT_EQ(RunParkhand(kRun + dir.string()).exitCode, 0);
  fs::remove_all(dir);
}

TEST(SaveCommandsTest, ExportThenImportGivesTheSameRowsAndBacksUpTheReplacedSave) {
  const fs::path a = TempDir("export-a"), b = TempDir("export-b");
  const fs::path file = TempDir("export-file");
  ASSERT_EQ(RunParkhand(kRun + a.string()).exitCode, 0);
  ASSERT_EQ(RunParkhand(kRun + b.string()).exitCode, 0);
  WriteText(b / "marker", "");
  {
    // The row goes in through SQLite directly, between runs of the game, and the connection is
    // closed before the export opens the save.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((a / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "INSERT INTO prefs VALUES('Money', 'int', 4321)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Taken before the import replaces them, since the backup is compared with these rows.
  const std::vector<std::string> rowsOfB = StoredRows(b / "prefs.sqlite3");

  auto r = RunParkhand("--data-dir " + a.string() + " --export-save " + file.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredRows(file), StoredRows(a / "prefs.sqlite3"));

  r = RunParkhand("--data-dir " + b.string() + " --import-save " + file.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredRows(b / "prefs.sqlite3"), StoredRows(a / "prefs.sqlite3"));
  const std::vector<fs::path> backups = ph::save::Backups(b);
  ASSERT_FALSE(backups.empty());
  // The last backup listed must hold the rows b had before the import, not those that came from a.
  EXPECT_EQ(StoredRows(backups.back()), rowsOfB);
  EXPECT_NE(r.output.find("the save before it is in " + backups.back().string()), std::string::npos)
      << r.output;
  fs::remove_all(a);
  fs::remove_all(b);
  fs::remove(file);
}

TEST(SaveCommandsTest, ImportRefusesWhatIsNoSaveInOneLineAndChangesNothing) {
  const fs::path dir = TempDir("import-refused");
  ASSERT_EQ(RunParkhand(kRun + dir.string()).exitCode, 0);
  const std::vector<std::string> rows = StoredRows(dir / "prefs.sqlite3");
  const fs::path bad = TempDir("import-bad");
  WriteText(bad / "text.json", "{\"Money\": 99999}");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((bad / "other.sqlite3").c_str(), &db), SQLITE_OK);
    // A real database with the expected table name, so it gets past the "not an SQLite database"
    // refusal and fails on its row's kind, 'money'.
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                 "INSERT INTO prefs VALUES('Money', 'money', 99999)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const struct {
    fs::path file;
    const char* why;
  } cases[] = {{bad / "text.json", "not an SQLite database"},
               {bad / "other.sqlite3", "rows of a kind other than int, float and string"},
               {bad / "missing", "not a regular file"},
               {bad, "not a regular file"}};
  // All four imports run against the same folder, so the single row comparison after the loop
  // covers every refusal.
  for (const auto& c : cases) {
    const auto r = RunParkhand("--data-dir " + dir.string() + " --import-save " + c.file.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // Compares the whole output, so even one extra line fails the test.
    EXPECT_EQ(r.output, "[error] Save file '" + c.file.string() +
                            "' is not a Parkhand save: " + c.why + "; nothing was imported.\n");
  }
  EXPECT_EQ(StoredRows(dir / "prefs.sqlite3"), rows);
  EXPECT_TRUE(ph::save::Backups(dir).size() <= 1u);  // only the one of the run above
  fs::remove_all(dir);
  fs::remove_all(bad);
}

}  // namespace
