// Whole saves: the folder lock, the checks an imported file must pass, export and import.

#include "platform/store/save_file.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_prefs_store.h"
#include "temp_dir.h"

namespace ph {
namespace {

namespace fs = std::filesystem;

// Exercises whole-save operations on real files in a temporary folder: locking the folder,
// checking a file, exporting and importing. Exec goes straight to SQLite, which creates the file
// if needed, so tests can build databases that the store itself would not write. CheckSave answers
// with a reason, empty when the file passes, while the copy and replace calls return success and
// fill an error string.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SaveFileTest, OneHolderOfTheFolderLockAtATime) {
  std::string error;
  std::optional<DataDirLock> first = DataDirLock::Acquire(dir / "save", error);
  ASSERT_TRUE(first) << error;
  // The second attempt comes from the same process, so the lock must conflict between two holders
  // there too, not only between processes.
  EXPECT_FALSE(DataDirLock::Acquire(dir / "save", error));
  EXPECT_EQ(error, "the data folder " + (dir / "save").string() +
                       " is in use by another copy of the game");
  // Another folder is free, and the lock goes with its holder.
  EXPECT_TRUE(DataDirLock::Acquire(dir / "other", error));
  first.reset();
  EXPECT_TRUE(DataDirLock::Acquire(dir / "save", error)) << error;
}

TEST_F(SaveFileTest, OnlyOurSavesPassTheCheck) {
  const fs::path good = dir / "good.sqlite3";
  {
    // The scope closes the store before the copy below, which takes the main file alone and would
    // miss rows still in SQLite's write-ahead log.
    SqlitePrefsStore store(dir / "good");
    store.SetInt("Money", 5);
  }
  fs::copy_file(dir / "good" / "prefs.sqlite3", good);
  EXPECT_EQ(save::CheckSave(good), "");

  struct Case {
    const char* name;
    const char* sql;  // null: the bytes below
    const char* bytes;
    const char* why;
  };
  // The cases fail at successive depths: file format, table, columns, then row contents. SQLite
  // itself opens a zero-length file as an empty database, yet the check must reject it.
  const Case cases[] = {
      {"text.txt", nullptr, "hello, not a save", "not an SQLite database"},
      {"empty", nullptr, "", "not an SQLite database"},
      {"other.sqlite3", "CREATE TABLE t(a)", nullptr, "no prefs table"},
      {"shape.sqlite3", "CREATE TABLE prefs(key TEXT, value)", nullptr,
       "the prefs table has other columns"},
      {"kinds.sqlite3",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
       "INSERT INTO prefs VALUES('Money', 'colour', 1)",
       nullptr, "rows of a kind other than int, float and string"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / c.name;
    if (c.sql)
      Exec(file, c.sql);
    else
      std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(save::CheckSave(file), c.why) << c.name;
  }
  EXPECT_EQ(save::CheckSave(dir / "missing"), "not a regular file");
  EXPECT_EQ(save::CheckSave(dir), "not a regular file");

  // A page of the table overwritten with noise fails the integrity check.
  const fs::path broken = dir / "broken.sqlite3";
  // 5000 rows spread the table over many pages, so the middle of the file holds content to damage.
  Exec(broken,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
       "INSERT INTO prefs SELECT 'Key' || i, 'int', i FROM n");
  {
    // Opening for both reading and writing keeps the existing bytes; out alone would truncate the
    // file.
    std::fstream f(broken, std::ios::in | std::ios::out | std::ios::binary);
    // Integer division rounds the midpoint down to a multiple of 4096, SQLite's default page size.
    // A file of 200704 bytes has its middle at 100352, which gives page 24 and offset 98304.
    f.seekp(static_cast<std::streamoff>(fs::file_size(broken) / 2 / 4096 * 4096));
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(i * 7 + 3));
  }
  // Only some complaint is required, as the wording depends on what the damage hits.
  EXPECT_NE(save::CheckSave(broken), "");
}

TEST_F(SaveFileTest, ExportAndImportCarryEveryCommittedValue) {
  const fs::path exported = dir / "export.sqlite3";
  {
    SqlitePrefsStore store(dir / "a");
    store.SetInt("Money", 1234);
    store.SetString("Name", "Loop");
    std::string error;
    // Exported while the game's store is open and its rows are still in the log.
    ASSERT_TRUE(save::CopyDatabaseFile(store.FilePath(), exported, error)) << error;
  }
  // The export must be complete in one file, with no log beside it that a player could leave
  // behind.
  EXPECT_FALSE(fs::exists(exported.string() + "-wal"));
  EXPECT_EQ(save::CheckSave(exported), "");

  {
    SqlitePrefsStore other(dir / "b");
    other.SetInt("Money", 1);
    // A key absent from the export, to show that importing replaces the old save and does not
    // merge into it.
    other.SetInt("Extra", 2);
  }
  std::string error;
  ASSERT_TRUE(save::ReplaceSave(exported, dir / "b" / "prefs.sqlite3", error)) << error;
  SqlitePrefsStore imported(dir / "b");
  EXPECT_EQ(imported.GetInt("Money", 0), 1234);
  EXPECT_EQ(imported.GetString("Name", ""), "Loop");
  EXPECT_FALSE(imported.HasKey("Extra"));
}

}  // namespace
}  // namespace ph
