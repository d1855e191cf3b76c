// Behaviour every backend shares; each case runs on the memory store and on the SQLite file.

#include "platform/store/prefs_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/memory_prefs_store.h"
#include "temp_dir.h"

namespace ph {
namespace {

// Runs one set of store checks against two backends through GoogleTest's typed tests. A backend
// type supplies a static Open that takes a folder, and the fixture calls it with a fresh one for
// each test and keeps the result as an IPrefsStore, so the test bodies see only that interface.
// Most reads pass a default that differs from the stored value, which is how a test tells a real
// hit from a fallback. Errors that the setters cannot return are caught at the end of each test,
// when the fixture searches the captured log.
struct MemoryBackend {
  static std::unique_ptr<IPrefsStore> Open(const std::filesystem::path&) {
    return std::make_unique<MemoryPrefsStore>();
  }
};

struct SqliteBackend {
  static std::unique_ptr<IPrefsStore> Open(const std::filesystem::path& dir) {
    return OpenPrefsStore(dir);
  }
};

// The log capture is a member, so it exists before SetUp opens the store and outlives TearDown.
// Error lines logged while opening therefore count against the test too.
template <typename Backend>
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = test::MakeTempDir();
    store = Backend::Open(_dir);
  }
  void TearDown() override {
    // Closed first, so that whatever it logs while closing is among the lines checked below, and
    // so that its file is no longer open when the folder is removed.
    store.reset();
    // A failed write is only logged, so a silent error would otherwise pass unseen.
    for (const LogLine& line : _log.Lines()) {
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    std::filesystem::remove_all(_dir);
  }

  std::unique_ptr<IPrefsStore> store;

 private:
  LogCapture _log;
  std::filesystem::path _dir;
};

struct BackendNames {
  template <typename T>
  static std::string GetName(int) {
    // Anything that is not MemoryBackend is labelled Sqlite, so a third backend needs a branch of
    // its own here.
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends, BackendNames);

TYPED_TEST(PrefsStoreTest, EachKindRoundTrips) {
  // The fixture is a base class that depends on the type parameter, so its members are found only
  // through this->.
  IPrefsStore& s = *this->store;
  const std::vector<int32_t> ints = {
      0, 1, -1, 25, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  // 0.4567f has no exact binary form, and denorm_min is so small that rounding on the way could
  // turn it into zero.
  const std::vector<float> floats = {0.0f,
                                     1.0f,
                                     0.4567f,
                                     -2.5e-7f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
  // would end after "a".
  const std::vector<std::string> strings = {"", "Park", "Caf\u00e9 \u2615 \u904a\u5712",
                                            std::string("a\0b", 3), std::string(100000, 'x')};
  // All written before any is read, so one value landing on another's key shows.
  for (size_t i = 0; i < ints.size(); ++i) s.SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) s.SetFloat("float" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < strings.size(); ++i) s.SetString("str" + std::to_string(i), strings[i]);
  // Kept out of the list because NaN compares unequal even to itself, so the EXPECT_EQ loop could
  // not check it.
  s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

  for (size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(s.GetInt("int" + std::to_string(i), 42), ints[i]) << i;
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    // Bit for bit: a float stored through a double must come back unchanged.
    EXPECT_EQ(s.GetFloat("float" + std::to_string(i), 42.0f), floats[i]) << i;
  }
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(s.GetString("str" + std::to_string(i), "default"), strings[i]) << i;
  }
  // The default is an ordinary number, so a NaN that was lost or stored as absent would fail here.
  EXPECT_TRUE(std::isnan(s.GetFloat("nan", 42.0f)));
}

TYPED_TEST(PrefsStoreTest, AbsentKeysAndValuesOfAnotherKindGiveTheDefault) {
  IPrefsStore& s = *this->store;
  EXPECT_EQ(s.GetInt("Money", 7), 7);
  EXPECT_EQ(s.GetFloat("AudioMasterVolume", 1.0f), 1.0f);
  EXPECT_EQ(s.GetString("Name", "none"), "none");
  EXPECT_FALSE(s.HasKey("Money"));

  // Each value could plausibly be converted: 5 to 5.0f, or "12" to 12. The reads below expect
  // their own defaults, 1.5f and 3, so a kind mismatch counts as absent and nothing is converted.
  s.SetInt("Money", 5);
  s.SetFloat("Volume", 0.5f);
  s.SetString("Name", "12");
  EXPECT_EQ(s.GetFloat("Money", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("Money", "none"), "none");
  EXPECT_EQ(s.GetInt("Volume", 7), 7);
  EXPECT_EQ(s.GetString("Volume", "none"), "none");
  EXPECT_EQ(s.GetInt("Name", 3), 3);
  EXPECT_EQ(s.GetFloat("Name", 2.0f), 2.0f);
  // Asking with the wrong kind must not disturb the value.
  EXPECT_EQ(s.GetInt("Money", 0), 5);
  EXPECT_TRUE(s.HasKey("Money") && s.HasKey("Volume") && s.HasKey("Name"));
}

TYPED_TEST(PrefsStoreTest, ASetOfAnotherKindReplacesTheValue) {
  IPrefsStore& s = *this->store;
  s.SetInt("k", 5);
  s.SetInt("k", 6);
  EXPECT_EQ(s.GetInt("k", -1), 6);

  // A key holds one value of one kind. After this the int read gives its default -1, not the
  // earlier 6, which would show if each kind had its own slot.
  s.SetString("k", "five");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetString("k", ""), "five");

  s.SetFloat("k", 5.5f);
  EXPECT_EQ(s.GetString("k", "gone"), "gone");
  EXPECT_EQ(s.GetFloat("k", -1.0f), 5.5f);

  s.SetInt("k", 7);
  EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(s.GetInt("k", -1), 7);
}

TYPED_TEST(PrefsStoreTest, HasKeyDeleteKeyAndDeleteAll) {
  IPrefsStore& s = *this->store;
  s.SetInt("a", 1);
  s.SetFloat("b", 2.0f);
  s.SetString("c", "3");

  s.DeleteKey("b");
  // Deleting an absent key must pass quietly: an error logged for it would fail the test in
  // TearDown.
  s.DeleteKey("never-set");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetFloat("b", -1.0f), -1.0f);
  EXPECT_TRUE(s.HasKey("a"));
  EXPECT_EQ(s.GetString("c", ""), "3");

  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("c"));
  EXPECT_EQ(s.GetInt("a", -1), -1);

  // The store must stay usable after being emptied, not just look empty.
  s.SetInt("a", 4);
  EXPECT_EQ(s.GetInt("a", -1), 4);
}

TYPED_TEST(PrefsStoreTest, KeysWithQuotesAndSqlAreOnlyKeys) {
  IPrefsStore& s = *this->store;
  // Keys carry object names, which may hold anything.
  const std::vector<std::string> keys = {"it's",
                                         "\"Loop\" ride_money",
                                         "Robert'); DROP TABLE prefs;--",
                                         "x' OR '1'='1",
                                         "%",
                                         "_",
                                         "",
                                         "semi;colon",
                                         "new\nline",
                                         std::string("nul\0key", 7),
                                         "Money",
                                         "money"};
  // Each key stores its own index, so two keys treated as one show up: if "Money" (10) and "money"
  // (11) shared an entry, the first would read back 11.
  for (size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int32_t>(i));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int32_t>(i)) << "key " << keys[i];
  }

  // Pasted between quotes in a query, this key would make the condition true for every row. "nul"
  // is what remains of the seven-byte key if it is cut at its zero byte.
  EXPECT_FALSE(s.HasKey("y' OR '1'='1"));
  EXPECT_FALSE(s.HasKey("nul"));
  EXPECT_EQ(s.GetInt("' OR 'a'='a", -1), -1);
  // None of these may reach beyond an exact match. Spliced into SQL the first would delete every
  // row, a cut key would lose the "nul\0key" entry, and "%" used as a pattern would match
  // everything.
  s.DeleteKey("' OR 1=1 --");
  s.DeleteKey("nul");
  s.DeleteKey("%");
  EXPECT_FALSE(s.HasKey("%"));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(s.HasKey(keys[i]), keys[i] != "%") << "key " << keys[i];
  }

  s.SetString("Robert'); DROP TABLE prefs;--", "still here");
  EXPECT_EQ(s.GetString("Robert'); DROP TABLE prefs;--", ""), "still here");
}

TYPED_TEST(PrefsStoreTest, ATransactionKeepsAllItsWritesOrNone) {
  IPrefsStore& store = *this->store;
  store.SetInt("Money", 100);
  store.SetInt("Pile_money", 150);
  {
    PrefsTransaction move(store);
    store.SetInt("Money", 250);
    store.SetInt("Pile_money", 0);
    EXPECT_EQ(store.GetInt("Money", 0), 250);  // a scope reads its own writes
    EXPECT_TRUE(move.Commit());
  }
  EXPECT_EQ(store.GetInt("Money", 0), 250);
  EXPECT_EQ(store.GetInt("Pile_money", -1), 0);

  {
    // Mixes an overwrite, a change of kind, a delete, a new key and a full wipe, so the rollback
    // has to undo each sort of write, not just restore changed values.
    PrefsTransaction abandoned(store);
    store.SetInt("Money", 1);
    store.SetString("Money", "replaced");
    store.DeleteKey("Pile_money");
    store.SetFloat("New", 2.0f);
    store.DeleteAll();
  }  // no Commit: everything as before
  EXPECT_EQ(store.GetInt("Money", 0), 250);
  EXPECT_EQ(store.GetInt("Pile_money", -1), 0);
  EXPECT_FALSE(store.HasKey("New"));

  // An inner scope joins the outer one; if it ends without Commit, the outer cannot commit.
  {
    PrefsTransaction outer(store);
    store.SetInt("Money", 300);
    {
      PrefsTransaction inner(store);
      store.SetInt("Pile_money", 5);
      // Success here is not final: the inner writes last only if the outer scope commits as well.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(store.GetInt("Pile_money", 0), 5);
  {
    PrefsTransaction outer(store);
    store.SetInt("Money", 400);
    {
      PrefsTransaction inner(store);
      store.SetInt("Pile_money", 6);
    }
    // The outer scope learns of the inner one's failure from this return value. Its own write of
    // 400 is lost along with the inner 6, so the values committed before, 300 and 5, are what
    // remain.
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(store.GetInt("Money", 0), 300);
  EXPECT_EQ(store.GetInt("Pile_money", 0), 5);
}

}  // namespace
}  // namespace ph
