// What only the file backend does: the file itself, its recovery and its failures.

#include "platform/store/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace ph {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// A second connection to the file, as another process or a sqlite3 shell would have.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK) << file;
  }
  ~RawDb() { sqlite3_close_v2(_db); }

  // Leaves committed rows in the -wal file on close, as a killed process would.
  void KeepWalOnClose() { sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

  Rows Query(const std::string& sql) {
    Rows rows;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* text = sqlite3_column_text(s, c);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
    }
    sqlite3_finalize(s);
    return rows;
  }

 private:
  sqlite3* _db = nullptr;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Garbage(char seed) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(seed + i * 31));
  return bytes;
}

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }

  fs::path File() const { return dir / "prefs.sqlite3"; }

  // Files moved aside, sorted by name.
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
        found.push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const LogLine& line : log.Lines()) {
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
  }

  fs::path dir;
  LogCapture log;
};

TEST_F(SqlitePrefsStoreTest, KeepsValuesAcrossCloseAndReopenInTheAgreedTable) {
  const fs::path nested = dir / "share" / "parkhand";
  {
    SqlitePrefsStore store(nested);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), nested / "prefs.sqlite3");
    store.SetInt("Money", 1250);
    store.SetFloat("AudioMusicVolume", 0.25f);
    store.SetString("Ride's \"name\"", "Loop");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
  }
  {
    std::unique_ptr<IPrefsStore> store = OpenPrefsStore(nested);
    EXPECT_EQ(store->GetInt("Money", 0), 1250);
    EXPECT_EQ(store->GetFloat("AudioMusicVolume", 1.0f), 0.25f);
    EXPECT_EQ(store->GetString("Ride's \"name\"", ""), "Loop");
    EXPECT_FALSE(store->HasKey("Gone"));
  }
  // Other tools (a sqlite3 shell, a save inspector) read the same table.
  RawDb raw(nested / "prefs.sqlite3");
  EXPECT_EQ(raw.Query("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
            (Rows{{"AudioMusicVolume", "float", "real", "0.25"},
                  {"Money", "int", "integer", "1250"},
                  {"Ride's \"name\"", "string", "text", "Loop"}}));
  EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (Rows{{"wal"}}));
  EXPECT_EQ(raw.Query("SELECT name, pk FROM pragma_table_info('prefs')"),
            (Rows{{"key", "1"}, {"kind", "0"}, {"value", "0"}}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePrefsStoreTest, EverySetIsCommittedAndEveryReadAsksTheFile) {
  SqlitePrefsStore store(dir);
  RawDb other(File());
  store.SetInt("Money", 10);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'Money'"), (Rows{{"10"}}));

  other.Exec("UPDATE prefs SET value = 99 WHERE key = 'Money'");
  EXPECT_EQ(store.GetInt("Money", 0), 99);
  other.Exec("DELETE FROM prefs");
  EXPECT_FALSE(store.HasKey("Money"));
  // Hand-written values the game cannot have written count as absent.
  other.Exec(
      "INSERT INTO prefs VALUES('Big', 'int', 5000000000), ('Text', 'int', 'seven'),"
      "('Weird', 'colour', 'red')");
  EXPECT_EQ(store.GetInt("Big", -1), -1);
  EXPECT_EQ(store.GetInt("Text", -1), -1);
  EXPECT_EQ(store.GetString("Weird", "none"), "none");
  EXPECT_TRUE(store.HasKey("Weird"));
}

TEST_F(SqlitePrefsStoreTest, AFileOfGarbageIsMovedAsideAndAFreshStoreStarts) {
  const std::string bytes = Garbage('a');
  WriteBytes(File(), bytes);
  WriteBytes(dir / "prefs.sqlite3-wal", "stale wal");
  WriteBytes(dir / "prefs.sqlite3-shm", "stale shm");
  {
    SqlitePrefsStore store(dir);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("Money"));
    store.SetInt("Money", 3);
  }

  std::vector<fs::path> aside = Aside();
  ASSERT_EQ(aside.size(), 3u);
  const fs::path moved = aside[0];
  EXPECT_TRUE(std::regex_match(moved.filename().string(),
                               std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)")))
      << moved;
  EXPECT_EQ(ReadBytes(moved), bytes);
  EXPECT_EQ(aside[1], fs::path(moved.string() + "-shm"));
  EXPECT_EQ(ReadBytes(aside[1]), "stale shm");
  EXPECT_EQ(aside[2], fs::path(moved.string() + "-wal"));
  EXPECT_EQ(ReadBytes(aside[2]), "stale wal");

  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File().string() + " is not usable"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("moved it to " + moved.string()), std::string::npos) << errors[0];

  // The fresh file is a store like any other: it keeps its value and is left in place.
  log.Clear();
  SqlitePrefsStore reopened(dir);
  EXPECT_EQ(reopened.GetInt("Money", 0), 3);
  EXPECT_EQ(Aside().size(), 3u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePrefsStoreTest, APrefsTableOfAnotherShapeIsMovedAsideWithItsWal) {
  {
    RawDb raw(File());
    raw.Exec(
        "PRAGMA journal_mode = WAL; CREATE TABLE prefs(name TEXT, amount INTEGER);"
        "INSERT INTO prefs VALUES('a', 1)");
    raw.KeepWalOnClose();
  }
  ASSERT_TRUE(fs::exists(dir / "prefs.sqlite3-wal"));
  SqlitePrefsStore store(dir);
  ASSERT_TRUE(store.IsPersistent());
  store.SetString("a", "fresh");
  EXPECT_EQ(store.GetString("a", ""), "fresh");

  std::vector<fs::path> aside = Aside();
  ASSERT_GE(aside.size(), 2u);
  EXPECT_EQ(aside[aside.size() - 1], fs::path(aside[0].string() + "-wal"));
  // The row lives only in the WAL: it is found under the new name because the WAL moved too.
  EXPECT_EQ(RawDb(aside[0]).Query("SELECT name, amount FROM prefs"), (Rows{{"a", "1"}}));
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Preference store " + File().string() +
                           " is not usable (table prefs has the columns (name, amount)); moved "
                           "it to " +
                           aside[0].string() + " and started a fresh store.");
}

TEST_F(SqlitePrefsStoreTest, TwoBadFilesInOneSecondAreBothKept) {
  WriteBytes(File(), Garbage('a'));
  { SqlitePrefsStore store(dir); }
  WriteBytes(File(), Garbage('b'));
  { SqlitePrefsStore store(dir); }

  std::vector<fs::path> aside = Aside();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{Garbage('a'), Garbage('b')}));
}

TEST_F(SqlitePrefsStoreTest, ABusyFileIsNeverMovedAside) {
  // Another process in the middle of a write holds the file in rollback-journal mode.
  RawDb other(File());
  other.Exec(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
      "INSERT INTO prefs VALUES('Money', 'int', 5);"
      "BEGIN EXCLUSIVE; UPDATE prefs SET value = 6");

  SqlitePrefsStore store(dir);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(Aside().empty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("kept in memory for this run only"), std::string::npos);
  store.SetInt("Money", 7);
  EXPECT_EQ(store.GetInt("Money", 0), 7);

  other.Exec("COMMIT");
  EXPECT_EQ(other.Query("SELECT value FROM prefs"), (Rows{{"6"}}));
}

TEST_F(SqlitePrefsStoreTest, AWriteThatFailsIsLoggedAndTheStoreCarriesOn) {
  SqlitePrefsStore store(dir);
  store.SetInt("Money", 1);
  RawDb other(File());
  other.Exec("BEGIN IMMEDIATE");  // holds the write lock

  store.SetInt("Money", 2);
  store.DeleteKey("Money");
  store.DeleteAll();
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  const std::string where = " in " + File().string() + ": database is locked";
  EXPECT_EQ(errors[0], "Cannot store preference \"Money\"" + where);
  EXPECT_EQ(errors[1], "Cannot delete preference \"Money\"" + where);
  EXPECT_EQ(errors[2], "Cannot delete all preferences" + where);
  EXPECT_EQ(store.GetInt("Money", 0), 1);  // readers are not blocked in WAL mode

  other.Exec("COMMIT");
  log.Clear();
  store.SetInt("Money", 3);
  EXPECT_EQ(store.GetInt("Money", 0), 3);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePrefsStoreTest, ADataFolderThatCannotBeMadeKeepsValuesInMemory) {
  WriteBytes(dir / "not-a-folder", "x");
  SqlitePrefsStore store(dir / "not-a-folder" / "parkhand");
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find((dir / "not-a-folder" / "parkhand").string()), std::string::npos);
  store.SetString("Name", "kept");
  EXPECT_EQ(store.GetString("Name", ""), "kept");
  EXPECT_TRUE(fs::is_regular_file(dir / "not-a-folder"));
}

}  // namespace
}  // namespace ph
