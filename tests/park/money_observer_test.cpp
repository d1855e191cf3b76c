/*
 * Tests the wallet against the preferences file: the balance it reads, the rows it writes and the
 * events it raises. SetUp turns the wallet's four events into strings in one list, so a test can
 * compare the whole sequence and clears the list between phases. Most balances are checked twice,
 * through the wallet and through the stored row. Two tests go further, one by editing the database
 * with SQLite behind the store's back, the other by tying a second row to a purchase.
 */
#include "park/money_observer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>
#include "hub_test_fixture.h"
#include "platform/core/log.h"
#include "platform/store/save_file.h"

namespace park {
namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

class MoneyObserverTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    tokens.push_back(wallet.OnMoneyAdd().Subscribe([this] { events.push_back("add"); }));
    tokens.push_back(wallet.OnMoneyTaken().Subscribe([this] { events.push_back("taken"); }));
    tokens.push_back(wallet.OnFailedTakeMoney().Subscribe([this] { events.push_back("failed"); }));
    // Reads the balance inside the callback, so "changed 250" also proves that the new amount is
    // readable by the time listeners are called.
    tokens.push_back(wallet.OnMoneyCountChanged().Subscribe(
        [this] { events.push_back("changed " + std::to_string(wallet.Money())); }));
  }

  MoneyObserver wallet;
  std::vector<std::string> events;
  // Declared last and so destroyed first: the subscriptions go before the list their callbacks
  // write to and before the wallet.
  std::vector<ph::Subscription> tokens;
};

TEST_F(MoneyObserverTest, FreshInstallReadsZeroAndStoresNothing) {
  EXPECT_EQ(wallet.Money(), 0);
  // -12345 is what StoredInt gives for a row that does not exist, which tells "never written" from
  // a stored 0.
  EXPECT_EQ(StoredInt("Money"), -12345);
}

TEST_F(MoneyObserverTest, AddingWritesThroughToTheFileAndRaisesAddBeforeChanged) {
  wallet.AddMoney(250);
  EXPECT_EQ(StoredInt("Money"), 250);
  wallet.AddMoney(-50);  // no sign check
  EXPECT_EQ(StoredInt("Money"), 200);
  EXPECT_EQ(events, (std::vector<std::string>{"add", "changed 250", "add", "changed 200"}));

  // The wallet keeps no copy of its own: a value written to the store is what it reads.
  basalt::PrefsBackend::Get().SetInt("Money", 77);
  EXPECT_EQ(wallet.Money(), 77);
  MoneyObserver other;
  EXPECT_EQ(other.Money(), 77);
}

TEST_F(MoneyObserverTest, TakingTheWholeBalanceSucceedsAndOneMoreIsRefused) {
  wallet.AddMoney(100);
  events.clear();
  EXPECT_TRUE(wallet.TryTakeMoney(100));
  EXPECT_EQ(StoredInt("Money"), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"taken", "changed 0"}));

  // The balance was 0, so this leaves it one short of the price. The refusal must raise "failed"
  // alone, with no "changed", since nothing moved.
  wallet.AddMoney(99);
  events.clear();
  EXPECT_FALSE(wallet.TryTakeMoney(100));
  EXPECT_EQ(wallet.Money(), 99);
  EXPECT_EQ(StoredInt("Money"), 99);
  EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
}

TEST_F(MoneyObserverTest, SumsPastTheLargestValueHoldThereInsteadOfWrapping) {
  wallet.AddMoney(kInt32Max - 10);
  // Only 10 of the 25 fit; a plain 32-bit sum would overflow by 15.
  wallet.AddMoney(25);
  EXPECT_EQ(wallet.Money(), kInt32Max);
  wallet.AddMoney(kInt32Max);
  EXPECT_EQ(StoredInt("Money"), kInt32Max);
  // Still a normal balance afterwards.
  EXPECT_TRUE(wallet.TryTakeMoney(kInt32Max));
  EXPECT_EQ(StoredInt("Money"), 0);
  // A negative take cannot push a full wallet over the top either.
  wallet.AddMoney(kInt32Max);
  // Taking -5 amounts to adding 5. The call still reports success, though the full balance stays
  // as it is.
  EXPECT_TRUE(wallet.TryTakeMoney(-5));
  EXPECT_EQ(wallet.Money(), kInt32Max);
}

// A balance edited by hand: the wallet says what it found, counts a negative one as 0, and the
// row as it was stays in this start's backup after the first collection overwrites it.
TEST_F(MoneyObserverTest, HandEditedBalancesAreNamedAndKeptInTheBackup) {
  struct Case {
    const char* row;    // kind, value as SQL
    const char* found;  // what the warning names
    const char* backedUp;
  };
  const Case cases[] = {
      {"'float', 12.5", "(found kind 'float', real 12.500000)", "float|12.5"},
      {"'INT', 5000", "(found kind 'INT', integer 5000)", "INT|5000"},
      {"'int', '5000'", "(found kind 'int', text '5000')", "int|5000"},
      {"'int', 9999999999", "(found kind 'int', integer 9999999999)", "int|9999999999"},
      {"'int', -500", "holds the negative balance -500; the wallet counts it as 0.", "int|-500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Lets go of the open store before the file is edited through a separate connection; opening
    // it again below plays the part of a new start.
    basalt::PrefsBackend::Set(nullptr);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps each literal as written: '5000' stays
    // text and 12.5 stays a real. The second row is a pile of 150 to collect.
    const std::string sql = std::string(
                                "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, "
                                "value); DELETE FROM prefs; INSERT INTO prefs VALUES('Money', ") +
                            c.row + "), ('Pile_money', 'int', 150)";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Capturing begins before the store opens, so a warning counts whether it comes from the
    // opening or from a later read.
    ph::LogCapture log;
    basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));
    const std::vector<std::filesystem::path> backups = ph::save::Backups(dataDir);
    MoneyObserver fresh;
    EXPECT_EQ(fresh.Money(), 0);
    // The odd balance counts as 0, so the wallet ends at 0 + 150 = 150 in each case, and its row
    // becomes a normal one.
    EXPECT_EQ(fresh.CollectFrom("Pile_money"), 150);
    EXPECT_EQ(StoredInt("Money"), 150);
    EXPECT_EQ(StoredInt("Pile_money"), 0);
    int warnings = 0;
    for (const ph::LogLine& line : log.Lines()) {
      if (line.level == ph::LogLevel::Warning &&
          line.text.find("Preference \"Money\"") != std::string::npos &&
          line.text.find(c.found) != std::string::npos) {
        ++warnings;
      }
    }
    // One warning, not one per read: both Money() and the collection need the balance.
    EXPECT_EQ(warnings, 1) << (log.Lines().empty() ? "no line" : log.Lines().back().text);

    ASSERT_FALSE(backups.empty());
    std::string kept;
    ASSERT_EQ(sqlite3_open(backups.back().c_str(), &db), SQLITE_OK);
    // The || operator turns the value into text, so '5000' and 5000 would look the same here; the
    // kind in front is compared as well.
    sqlite3_exec(
        db, "SELECT kind || '|' || value FROM prefs WHERE key = 'Money'",
        [](void* out, int, char** v, char**) {
          *static_cast<std::string*>(out) = v[0];
          return 0;
        },
        &kept, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(kept, c.backedUp);
  }
}

TEST_F(MoneyObserverTest, APurchaseWritesTheWalletAndWhatItBuysTogether) {
  wallet.AddMoney(500);
  events.clear();
  // The callback writes its row as part of the purchase: 500 - 200 leaves 300, and the level is
  // stored with it.
  EXPECT_TRUE(
      wallet.TryTakeMoney(200, [](ph::IPrefsStore& store) { store.SetInt("Coaster_level", 2); }));
  EXPECT_EQ(StoredInt("Money"), 300);
  EXPECT_EQ(StoredInt("Coaster_level"), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"taken", "changed 300"}));

  // A purchase whose other side cannot be written is not made at all.
  events.clear();
  EXPECT_FALSE(wallet.TryTakeMoney(100, [](ph::IPrefsStore& store) {
    ph::PrefsTransaction refused(store);  // ends without Commit, as a failed write would
    store.SetInt("Coaster_level", 3);
  }));
  EXPECT_EQ(StoredInt("Money"), 300);
  EXPECT_EQ(StoredInt("Coaster_level"), 2);
  EXPECT_EQ(wallet.Money(), 300);
  // Not even "failed" is raised: in these tests that event comes when the balance is too small,
  // and here 300 would have covered the 100.
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace park
