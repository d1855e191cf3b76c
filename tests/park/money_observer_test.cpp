#include "park/money_observer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hub_test_fixture.h"

namespace park {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class MoneyObserverTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    tokens.push_back(wallet.OnMoneyAdd().Subscribe([this] { events.push_back("add"); }));
    tokens.push_back(wallet.OnMoneyTaken().Subscribe([this] { events.push_back("taken"); }));
    tokens.push_back(wallet.OnFailedTakeMoney().Subscribe([this] { events.push_back("failed"); }));
    tokens.push_back(wallet.OnMoneyCountChanged().Subscribe(
        [this] { events.push_back("changed " + std::to_string(wallet.Money())); }));
  }

  MoneyObserver wallet;
  std::vector<std::string> events;
  std::vector<ph::Subscription> tokens;
};

TEST_F(MoneyObserverTest, FreshInstallReadsZeroAndStoresNothing) {
  EXPECT_EQ(wallet.Money(), 0);
  EXPECT_EQ(StoredInt("Money"), -12345);
}

TEST_F(MoneyObserverTest, AddingWritesThroughToTheFileAndRaisesAddBeforeChanged) {
  wallet.AddMoney(250);
  EXPECT_EQ(StoredInt("Money"), 250);
  wallet.AddMoney(-50);  // no sign check
  EXPECT_EQ(StoredInt("Money"), 200);
  EXPECT_EQ(events, (std::vector<std::string>{"add", "changed 250", "add", "changed 200"}));

  // No copy in memory: a value written behind the wallet's back is what it reads.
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

  wallet.AddMoney(99);
  events.clear();
  EXPECT_FALSE(wallet.TryTakeMoney(100));
  EXPECT_EQ(wallet.Money(), 99);
  EXPECT_EQ(StoredInt("Money"), 99);
  EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
}

TEST_F(MoneyObserverTest, SumsPastTheLargestValueHoldThereInsteadOfWrapping) {
  wallet.AddMoney(kMax - 10);
  wallet.AddMoney(25);
  EXPECT_EQ(wallet.Money(), kMax);
  wallet.AddMoney(kMax);
  EXPECT_EQ(StoredInt("Money"), kMax);
  // Still a normal balance afterwards.
  EXPECT_TRUE(wallet.TryTakeMoney(kMax));
  EXPECT_EQ(StoredInt("Money"), 0);
  // A negative take cannot push a full wallet over the top either.
  wallet.AddMoney(kMax);
  EXPECT_TRUE(wallet.TryTakeMoney(-5));
  EXPECT_EQ(wallet.Money(), kMax);
}

}  // namespace
}  // namespace park
