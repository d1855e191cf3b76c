/*
 * Checks the guarded preference manager, which stores a value readably and adds a digest and the
 * index of the salt word used for it. A read recomputes the digest and gives the default when it
 * does not match. The tests change the store directly between a write and a read, and compare
 * digests with ones computed here from the built-in secrets. The last test makes a SQLite write
 * fail partway to show that value and record change together.
 */
#include "framework/data/encrypted_prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>
#include "data_test_support.h"
#include "framework/basalt_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hash/md5.h"
#include "platform/json/json_error.h"
#include "platform/store/sqlite_prefs_store.h"

namespace basalt {
namespace {

constexpr PrefsKeyType kKey = PrefsKeyType::TutorialComplete;
const std::string kName = "TutorialComplete";
const std::string kCheck = kName + "_encryption_check";
const std::string kUsed = kName + "_used_key";

class EncryptedPrefsTest : public ::testing::Test {
 protected:
  ph::Engine engine;  // the salt word is a draw of its random source
  test::RecordingPrefsStore store;
  test::TextJsonConverter json;
  EncryptedPrefs prefs{store, &json, StorageSettings::DefaultPrivateKey(),
                       StorageSettings::DefaultSaltWords()};

  // The digest as the record format defines it, from the built-in secrets.
  static std::string ExpectedDigest(const std::string& tag, int index, const std::string& text) {
    // Worked out apart from EncryptedPrefs, so a change of format there shows up as a mismatch.
    // The type tag is part of the hashed text: an int 5 ends in "_5" just as the string "5" does,
    // but begins with "int_".
    return ph::Md5Hex(tag + "_" + StorageSettings::DefaultPrivateKey() + "_" +
                      StorageSettings::DefaultSaltWords()[index] + "_" + text);
  }
};

TEST_F(EncryptedPrefsTest, WritesValueInTheClearThenDigestThenSaltIndexInOneTransaction) {
  prefs.SetInt(kKey, 5);
  ASSERT_EQ(store.writes.size(), 5u);
  EXPECT_EQ(store.writes[0], "begin");
  EXPECT_EQ(store.writes[1], "int TutorialComplete=5");
  // Searching backwards from position 0 is a test for a prefix. Only the prefix is fixed, since
  // the digest and the index depend on the salt word drawn.
  EXPECT_EQ(store.writes[2].rfind("string " + kCheck + "=", 0), 0u) << store.writes[2];
  EXPECT_EQ(store.writes[3].rfind("int " + kUsed + "=", 0), 0u) << store.writes[3];
  EXPECT_EQ(store.writes[4], "commit");

  const int index = store.GetInt(kUsed, -1);
  // These stop the test on failure because the index is used below as a subscript into the ten
  // salt words.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 10);
  const std::string digest = store.GetString(kCheck, "");
  EXPECT_EQ(digest, ExpectedDigest("int", index, "5"));
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(prefs.GetInt(kKey, 7), 5);

  prefs.SetFloat(kKey, 0.4567f);
  EXPECT_FLOAT_EQ(store.GetFloat(kName, 0), 0.4567f);
  // The digest covers 0.4567 * 1000 = 456.7 floored to 456, while the store keeps the full float,
  // which is why the read below matches exactly.
  EXPECT_EQ(store.GetString(kCheck, ""), ExpectedDigest("float", store.GetInt(kUsed, 0), "456"));
  EXPECT_EQ(prefs.GetFloat(kKey, 9.0f), 0.4567f);

  // The accented letter takes two bytes in UTF-8, and the digest is taken over those bytes as they
  // are.
  prefs.SetString(kKey, "h\xC3\xA9llo");
  EXPECT_EQ(store.GetString(kCheck, ""),
            ExpectedDigest("string", store.GetInt(kUsed, 0), "h\xC3\xA9llo"));
  EXPECT_EQ(prefs.GetString(kKey, "none"), "h\xC3\xA9llo");
}

// Flooring differs from cutting off the fraction below zero: -0.0005 becomes -0.5 and then -1, not
// 0. Negative zero must lose its sign, and 123456 must come out as plain digits without an
// exponent.
TEST_F(EncryptedPrefsTest, FloatCheckTextIsTheFlooredThousandth) {
  struct Case {
    float value;
    const char* text;
  };
  // 0.7f is just below 0.7; times 1000 in float it rounds to 700, as the stored float does.
  const Case cases[] = {{0.4567f, "456"}, {2.0f, "2000"},   {-0.0005f, "-1"},
                        {0.0f, "0"},      {-0.0f, "0"},     {0.7f, "700"},
                        {1.0f, "1000"},   {-2.5f, "-2500"}, {123456.0f, "123456000"}};
  for (const Case& c : cases) EXPECT_EQ(EncryptedPrefs::FloatCheckText(c.value), c.text) << c.value;
  EXPECT_EQ(EncryptedPrefs::IntCheckText(-42), "-42");
}

TEST_F(EncryptedPrefsTest, TamperedOrIncompleteRecordsAreRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(ph::IPrefsStore&)> tamper;
  };
  const std::vector<Case> cases = {
      {"value changed from outside", [](ph::IPrefsStore& s) { s.SetInt(kName, 6); }},
      {"digest deleted", [](ph::IPrefsStore& s) { s.DeleteKey(kCheck); }},
      {"digest altered",
       [](ph::IPrefsStore& s) {
         std::string d = s.GetString(kCheck, "");
         // Swaps the first digit for one that surely differs, and keeps the digest a well-formed
         // hex string of the same length.
         d[0] = d[0] == '0' ? '1' : '0';
         s.SetString(kCheck, d);
       }},
      {"salt index 10", [](ph::IPrefsStore& s) { s.SetInt(kUsed, 10); }},
      {"salt index -1", [](ph::IPrefsStore& s) { s.SetInt(kUsed, -1); }},
      {"value stored as another kind", [](ph::IPrefsStore& s) { s.SetString(kName, "5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    prefs.SetInt(kKey, 5);
    c.tamper(store);
    // Taken after the tampering, so the checks below show that a refused read neither repairs nor
    // deletes anything.
    const size_t writes = store.writes.size();
    const std::string digest = store.GetString(kCheck, "");
    EXPECT_EQ(prefs.GetInt(kKey, 7), 7);
    EXPECT_EQ(prefs.GetInt(kKey), 0);
    EXPECT_EQ(store.writes.size(), writes);
    EXPECT_EQ(store.GetString(kCheck, ""), digest);
    // Writing through the guarded manager makes it valid again.
    prefs.SetInt(kKey, 8);
    EXPECT_EQ(prefs.GetInt(kKey, 7), 8);
  }
}

TEST_F(EncryptedPrefsTest, AMissingSaltIndexMeansWordZero) {
  // Value and digest are stored without an index. A digest made with word 0 is then accepted, and
  // one made with word 1 is refused.
  store.SetInt(kName, 3);
  store.SetString(kCheck, ExpectedDigest("int", 0, "3"));
  EXPECT_EQ(prefs.GetInt(kKey, 7), 3);
  store.SetString(kCheck, ExpectedDigest("int", 1, "3"));
  EXPECT_EQ(prefs.GetInt(kKey, 7), 7);
}

TEST_F(EncryptedPrefsTest, ValuesOfOtherWritersAndAbsentValuesGiveTheDefault) {
  EXPECT_EQ(prefs.GetInt(kKey, 7), 7);
  EXPECT_EQ(prefs.GetFloat(kKey, 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString(kKey, "d"), "d");
  EXPECT_FALSE(prefs.HasKey(kKey));

  // Written past the manager, so the value has no digest: HasKey sees it, but a read does not
  // accept it.
  store.SetInt(kName, 5);
  EXPECT_TRUE(prefs.HasKey(kKey));  // the record is not consulted
  EXPECT_EQ(prefs.GetInt(kKey, 7), 7);
  store.SetFloat(kName, 1.5f);
  EXPECT_EQ(prefs.GetFloat(kKey, 0.5f), 0.5f);

  // A digest of one type does not vouch for another: an int record does not pass as a string.
  prefs.SetInt(kKey, 5);
  // Both types would hash the same check text "5", so the type tag alone makes the digest differ.
  store.SetString(kName, "5");
  EXPECT_EQ(prefs.GetString(kKey, "d"), "d");

  // Another build's secrets refuse this one's values.
  EncryptedPrefs other(store, &json, "OtherKey000000000000", StorageSettings::DefaultSaltWords());
  // Restores a valid record after the tampering above, so that a refusal by the other instance can
  // come only from its different private key.
  prefs.SetInt(kKey, 5);
  EXPECT_EQ(other.GetInt(kKey, 7), 7);
}

TEST_F(EncryptedPrefsTest, SaltWordIsChosenAmongAllTen) {
  std::set<int> used;
  // With even draws the chance that some word is missing after 400 rounds is below 10 * 0.9^400,
  // far less than one in a billion.
  for (int i = 0; i < 400; ++i) {
    prefs.SetInt(kKey, i);
    used.insert(store.GetInt(kUsed, -1));
    ASSERT_EQ(prefs.GetInt(kKey, -1), i);
  }
  EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesValueThenDigestThenIndexAndClearEmptiesTheStore) {
  prefs.SetInt(kKey, 5);
  // A key of another writer: DeleteKey must leave it in place, whereas Clear removes it too.
  store.SetInt("Money", 10);
  store.writes.clear();
  prefs.DeleteKey(kKey);
  EXPECT_EQ(store.writes, (std::vector<std::string>{"begin", "delete " + kName, "delete " + kCheck,
                                                    "delete " + kUsed, "commit"}));
  EXPECT_EQ(store.Keys(), (std::set<std::string>{"Money"}));
  prefs.Clear();
  EXPECT_TRUE(store.Keys().empty());
}

TEST_F(EncryptedPrefsTest, SecretsNeverReachTheStoreOrTheLog) {
  ph::LogCapture log;
  prefs.SetInt(kKey, 5);
  prefs.SetFloat(kKey, 1.25f);
  prefs.SetString(kKey, "text");
  prefs.Set(kKey, std::vector<int>{1, 2});
  prefs.GetInt(kKey, 0);
  EncryptedPrefs broken(store, &json, "short", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  broken.SetInt(kKey, 9);
  // A broken setting falls back to the built-in secrets, so the value reads with them.
  EXPECT_EQ(prefs.GetInt(kKey, 7), 9);
  EXPECT_EQ(log.Lines().size(), 2u);

  // The one-letter salt words are left out of the search, because letters such as "a" occur in the
  // key names themselves.
  std::vector<std::string> secrets{StorageSettings::DefaultPrivateKey(), "short"};
  for (const auto& w : StorageSettings::DefaultSaltWords()) secrets.push_back(w);
  for (const std::string& secret : secrets) {
    for (const std::string& w : store.writes) EXPECT_EQ(w.find(secret), std::string::npos) << w;
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

TEST_F(EncryptedPrefsTest, JsonValuesGoThroughTheGuardAndConversionErrorsReachTheCaller) {
  const std::vector<int> fallback{9};
  EXPECT_EQ(prefs.Get<std::vector<int>>(kKey, fallback), fallback);
  prefs.Set(kKey, std::vector<int>{1, 2, 3});
  EXPECT_EQ(store.GetString(kName, ""), "[1,2,3]");
  EXPECT_EQ(prefs.Get<std::vector<int>>(kKey), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(prefs.Get<std::vector<int>>(kKey, fallback), (std::vector<int>{1, 2, 3}));

  store.SetString(kName, "[1,2,4]");  // refused: the default, no conversion attempted
  EXPECT_EQ(prefs.Get<std::vector<int>>(kKey, fallback), fallback);

  // SetString gives the malformed text a valid digest, so it passes the guard and the failure
  // comes from the converter. Here it is thrown to the caller even when a default is given.
  prefs.SetString(kKey, "{not json");
  EXPECT_THROW(prefs.Get<std::vector<int>>(kKey, fallback), ph::JsonError);
  EXPECT_THROW(prefs.Get<std::vector<int>>(kKey), ph::JsonError);
}

// A write that fails halfway (here a trigger stands for the disk giving out, or a kill) must
// leave the value and its record as they were: the old value still reads, not the default.
TEST(EncryptedPrefsFileTest, AWriteThatFailsBeforeItsSaltIndexKeepsTheOldValue) {
  ph::Engine engine;  // the salt word is a draw of its random source
  const std::filesystem::path dir = test::MakeTempDir();
  test::TextJsonConverter json;
  {
    ph::SqlitePrefsStore store(dir);
    EncryptedPrefs prefs(store, &json, StorageSettings::DefaultPrivateKey(),
                         StorageSettings::DefaultSaltWords());
    prefs.SetInt(kKey, 5);
  }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // Both triggers are needed to stop the write whether the store inserts the row or updates it.
    // They match only the salt index, the last of the three writes, so the value and the digest
    // have already gone through when it fails.
    for (const char* when : {"INSERT", "UPDATE"}) {
      const std::string sql = std::string("CREATE TRIGGER fail_") + when + " BEFORE " + when +
                              " ON prefs WHEN NEW.key = '" + kUsed +
                              "' BEGIN SELECT RAISE(ABORT, 'disk gone'); END";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  {
    ph::LogCapture log;
    ph::SqlitePrefsStore store(dir);
    EncryptedPrefs prefs(store, &json, StorageSettings::DefaultPrivateKey(),
                         StorageSettings::DefaultSaltWords());
    // Without a rollback, 6 and its new digest would stand beside the old index. They would match
    // only if the same salt word had been drawn again; otherwise the read would give -1.
    prefs.SetInt(kKey, 6);
    EXPECT_TRUE(log.Contains(ph::LogLevel::Error, "Cannot store preference \"" + kUsed + "\" in " +
                                                      (dir / "prefs.sqlite3").string() +
                                                      ": disk gone"));
    EXPECT_EQ(prefs.GetInt(kKey, -1), 5);
  }
  ph::SqlitePrefsStore reopened(dir);
  EncryptedPrefs prefs(reopened, &json, StorageSettings::DefaultPrivateKey(),
                       StorageSettings::DefaultSaltWords());
  // Read through a new store, so the 5 has to come from the file and not from anything the earlier
  // store held in memory.
  EXPECT_EQ(prefs.GetInt(kKey, -1), 5);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace basalt
