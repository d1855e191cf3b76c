// What only the file backend does: the file itself, its recovery and its failures.

#include "platform/store/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "counting_vfs.h"
#include "platform/core/log.h"
#include "platform/store/save_file.h"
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

TEST_F(SqlitePrefsStoreTest, EverySetIsCommittedAndReadsComeFromMemory) {
  SqlitePrefsStore store(dir);
  RawDb other(File());
  store.SetInt("Money", 10);
  EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'Money'"), (Rows{{"10"}}));

  // What the file held at open is what the game reads until it writes again.
  other.Exec("UPDATE prefs SET value = 99 WHERE key = 'Money'");
  EXPECT_EQ(store.GetInt("Money", 0), 10);
  SqlitePrefsStore reopened(dir);
  EXPECT_EQ(reopened.GetInt("Money", 0), 99);
}

// Rows edited by hand: each reads as the default and says once what it holds; writing the key
// makes it good again.
TEST_F(SqlitePrefsStoreTest, RowsTheGameCannotHaveWrittenAreNamedInAWarning) {
  {
    RawDb raw(File());
    raw.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
        "INSERT INTO prefs VALUES('AsFloat', 'float', 12.5), ('Upper', 'INT', 5000),"
        "('Text', 'int', '5000'), ('Big', 'int', 9999999999), ('Weird', 'colour', 'red'),"
        "('Number', 'string', 7)");
  }
  SqlitePrefsStore store(dir);
  struct Case {
    const char* key;
    const char* found;
  };
  const Case ints[] = {{"AsFloat", "kind 'float', real 12.500000"},
                       {"Upper", "kind 'INT', integer 5000"},
                       {"Text", "kind 'int', text '5000'"},
                       {"Big", "kind 'int', integer 9999999999"},
                       {"Weird", "kind 'colour', text 'red'"}};
  for (const Case& c : ints) {
    EXPECT_EQ(store.GetInt(c.key, -1), -1) << c.key;
    EXPECT_EQ(store.GetInt(c.key, -1), -1) << c.key;
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("Preference \"") + c.key +
                                               "\" is no int the game wrote (found " + c.found +
                                               "); it reads as the default until it is written "
                                               "again."),
              1u)
        << c.key;
  }
  EXPECT_EQ(store.GetString("Number", "none"), "none");
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Preference \"Number\" is no string the game wrote (found kind "
                           "'string', integer 7); it reads as the default until it is written "
                           "again."));
  EXPECT_TRUE(store.HasKey("Weird"));
  store.SetInt("Big", 3);
  EXPECT_EQ(store.GetInt("Big", -1), 3);
}

TEST_F(SqlitePrefsStoreTest, ATransactionReachesTheFileWhole) {
  SqlitePrefsStore store(dir);
  store.SetInt("Pile_money", 150);
  store.SetInt("Money", 0);
  {
    // The write to the pile fails after the wallet's: as a kill between them would.
    RawDb raw(File());
    raw.Exec(
        "CREATE TRIGGER fail BEFORE UPDATE ON prefs WHEN NEW.key = 'Pile_money' "
        "BEGIN SELECT RAISE(ABORT, 'disk gone'); END");
  }
  PrefsTransaction move(store);
  store.SetInt("Money", 150);
  store.SetInt("Pile_money", 0);
  store.SetInt("Other", 1);  // not even tried once the move failed
  EXPECT_FALSE(move.Commit());
  EXPECT_EQ(store.GetInt("Money", -1), 0);
  EXPECT_EQ(store.GetInt("Pile_money", -1), 150);
  EXPECT_FALSE(store.HasKey("Other"));
  EXPECT_EQ(RawDb(File()).Query("SELECT key, value FROM prefs ORDER BY key"),
            (Rows{{"Money", "0"}, {"Pile_money", "150"}}));
  EXPECT_EQ(Errors().size(), 1u);

  // An uncommitted scope leaves nothing in the file either.
  {
    PrefsTransaction abandoned(store);
    store.SetInt("Money", 7);
  }
  EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'Money'"), (Rows{{"0"}}));
}

TEST_F(SqlitePrefsStoreTest, EveryOpenOfASaveBacksItUpFirstAndKeepsTheLastFive) {
  {
    SqlitePrefsStore fresh(dir);
    EXPECT_TRUE(fresh.StartBackup().empty());
    fresh.SetInt("Money", 0);
  }
  for (int run = 1; run <= 7; ++run) {
    SqlitePrefsStore store(dir);
    ASSERT_FALSE(store.StartBackup().empty());
    // The copy holds the save as it was before this run wrote anything.
    EXPECT_EQ(RawDb(store.StartBackup()).Query("SELECT value FROM prefs WHERE key = 'Money'"),
              (Rows{{std::to_string(run - 1)}}));
    store.SetInt("Money", run);
  }
  std::vector<fs::path> kept = save::Backups(dir);
  ASSERT_EQ(kept.size(), 5u);
  for (size_t i = 0; i < kept.size(); ++i) {
    RawDb copy(kept[i]);
    EXPECT_EQ(copy.Query("SELECT value FROM prefs WHERE key = 'Money'"),
              (Rows{{std::to_string(i + 2)}}));
    EXPECT_EQ(copy.Query("PRAGMA integrity_check"), (Rows{{"ok"}}));
    EXPECT_EQ(copy.Query("PRAGMA journal_mode"), (Rows{{"delete"}}));
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SqlitePrefsStoreTest, CheckpointsRunOffTheWritingThreadAndKeepTheLogSmall) {
  SqlitePrefsStore store(dir);
  ASSERT_TRUE(store.IsPersistent());
  // Bursts of writes with pauses between them, as a game writes: one page a commit, so each
  // burst crosses the threshold once.
  for (int burst = 1; burst <= 4; ++burst) {
    for (int i = 0; i < SqlitePrefsStore::kCheckpointPages + 100; ++i) {
      store.SetInt("Key" + std::to_string(i % 50), i);
    }
    // Each commit past the threshold asks again; the pause lets the last request finish.
    int seen = -1;
    for (int wait = 0;
         wait < 100 && (store.CheckpointsRun() < burst || store.CheckpointsRun() != seen); ++wait) {
      seen = store.CheckpointsRun();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(store.CheckpointsRun(), burst);
  }
  store.SetInt("Key0", 99);
  // Without checkpoints the log would hold about 4400 pages; it starts again after each one.
  // On a busy machine the checkpoint thread may still be copying one burst while the next is
  // written, so the log can reach two bursts before it starts again, never four.
  EXPECT_LT(fs::file_size(dir / "prefs.sqlite3-wal"),
            3u * SqlitePrefsStore::kCheckpointPages * 4096);
  EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'Key0'"), (Rows{{"99"}}));
}

TEST_F(SqlitePrefsStoreTest, WritesNeverWaitForTheDiskAndCheckpointsSyncBeforeCopying) {
  test::CountingVfs vfs;
  {
    SqlitePrefsStore store(dir);
    ASSERT_TRUE(store.IsPersistent());
    vfs.Reset();
    // The first commit starts a new log (its header is synced at NORMAL), then a transaction,
    // then enough for a checkpoint, after which the next commit starts the log again.
    store.SetInt("Money", 1);
    {
      PrefsTransaction purchase(store);
      store.SetInt("Money", 0);
      store.SetInt("Zone_level", 2);
      ASSERT_TRUE(purchase.Commit());
    }
    for (int i = 0; i < SqlitePrefsStore::kCheckpointPages + 10; ++i) store.SetInt("Money", i);
    for (int wait = 0; wait < 200 && store.CheckpointsRun() == 0; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_GE(store.CheckpointsRun(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it finish copying
    store.SetInt("Money", 7);
    EXPECT_EQ(vfs.OwnerSyncs(), 0) << "a write on the game's thread waited for the disk";
    EXPECT_GT(vfs.OtherSyncs(), 0) << "the checkpoint copied a log it had not synced";
    vfs.Reset();
  }
  EXPECT_GT(vfs.OwnerSyncs(), 0) << "closing folded the log in without syncing";
  SqlitePrefsStore reopened(dir);
  EXPECT_EQ(reopened.GetInt("Money", -1), 7);
  EXPECT_EQ(reopened.GetInt("Zone_level", -1), 2);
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

TEST_F(SqlitePrefsStoreTest, ADamagedSaveIsMovedAsideAndTheNewestSoundBackupRestored) {
  { SqlitePrefsStore(dir).SetInt("Money", 5); }
  { SqlitePrefsStore(dir).SetInt("Money", 9); }  // this start backs up the save holding 5
  const std::vector<fs::path> backups = save::Backups(dir);
  ASSERT_EQ(backups.size(), 1u);
  // A newer backup that is itself damaged is passed over.
  WriteBytes(dir / "backups" / "prefs-29991231T235959.999Z.sqlite3", Garbage('c'));
  // Cut short, as a full disk or a copy stopped half-way leaves it.
  const std::string whole = ReadBytes(File());
  WriteBytes(File(), whole.substr(0, whole.size() / 3));

  SqlitePrefsStore store(dir);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Money", -1), 5) << "the progress up to the last start is back";
  ASSERT_FALSE(Aside().empty());
  EXPECT_EQ(ReadBytes(Aside()[0]), whole.substr(0, whole.size() / 3)) << "the damaged file is kept";
  std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("and restored the save from " + backups[0].string() + "."),
            std::string::npos)
      << errors[0];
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
  EXPECT_EQ(store.GetInt("Money", 0), 1);  // memory holds what the file holds

  other.Exec("COMMIT");
  log.Clear();
  store.SetInt("Money", 3);
  EXPECT_EQ(store.GetInt("Money", 0), 3);
  EXPECT_TRUE(Errors().empty());
}

// The save fuzzer's find: it passes the check at open and every read works, but an update of
// "Money" reaches a damaged page. The file goes aside as at open, and a fresh one takes the
// run's values, so neither this write nor what the save held is lost; a scope open at that
// moment still commits or rolls back whole.
TEST_F(SqlitePrefsStoreTest, ASaveFoundDamagedByAWriteIsMovedAsideAndAFreshOneHoldsTheRun) {
  const fs::path damaged =
      fs::path(PARKHAND_SOURCE_DIR) / "tests/fuzz/regressions/save/page_damaged_on_write.sqlite3";
  const Rows held = {{"MusicVolume", "int", "9999999999"}, {"PlayerName", "string", ""}};
  enum class Scope { None, Committed, Abandoned };
  for (Scope scope : {Scope::None, Scope::Committed, Scope::Abandoned}) {
    SCOPED_TRACE(static_cast<int>(scope));
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.Clear();
    fs::copy_file(damaged, File());
    Rows expected;
    {
      SqlitePrefsStore store(dir);
      ASSERT_TRUE(store.IsPersistent());
      ASSERT_TRUE(Aside().empty());
      if (scope == Scope::None) {
        store.SetInt("Money", 42);
        expected = {{"Money", "int", "42"}, held[0], held[1]};
      } else {
        PrefsTransaction move(store);
        store.SetInt("Level", 3);  // a new row: the damaged file still takes it
        store.SetInt("Money", 42);
        if (scope == Scope::Committed) {
          EXPECT_TRUE(move.Commit());
          expected = {{"Level", "int", "3"}, {"Money", "int", "42"}, held[0], held[1]};
        } else {
          expected = {{"Money", "float", "1.5"}, held[0], held[1]};
        }
      }
      EXPECT_EQ(store.GetInt("Money", 0), scope == Scope::Abandoned ? 0 : 42);
      EXPECT_EQ(store.HasKey("Level"), scope == Scope::Committed);
      ASSERT_TRUE(store.IsPersistent());
      store.SetInt("Bus_level", 1);  // the fresh file takes writes as any other
      expected.insert(expected.begin(), {"Bus_level", "int", "1"});
    }
    EXPECT_EQ(RawDb(File()).Query("SELECT key, kind, value FROM prefs ORDER BY key"), expected);

    const std::vector<fs::path> aside = Aside();
    ASSERT_FALSE(aside.empty());
    // What the damaged save held stays readable there.
    EXPECT_EQ(RawDb(aside[0]).Query("SELECT value FROM prefs NOT INDEXED WHERE key = 'Money'"),
              (Rows{{"1.5"}}));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Preference store " + File().string() +
                             " was found damaged on a write (database disk image is malformed); "
                             "moved it to " +
                             aside[0].string() +
                             " and started a fresh store with this run's preferences.");
    SqlitePrefsStore reopened(dir);
    EXPECT_EQ(reopened.GetInt("Money", 0), scope == Scope::Abandoned ? 0 : 42);
  }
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
