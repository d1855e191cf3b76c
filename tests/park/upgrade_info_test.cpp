#include "park/upgrade_info.h"

#include <gtest/gtest.h>

#include <string>

#include "hub_test_fixture.h"
#include "park/money_observer.h"
#include "platform/core/log.h"

namespace park {
namespace {

class UpgradeInfoTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    upgrade.Setup("Stop_queue_level", 3, nullptr);  // 100 + 250 a level
  }
  UpgradeInfo upgrade;
  MoneyObserver wallet;
};

// A level below 0 is no level the game writes (an edited or imported save). It priced the
// upgrade below nothing, so "buying" it filled the wallet: -3 paid the player 650.
TEST_F(UpgradeInfoTest, ANegativeStoredLevelCountsAsTheFirstAndCostsItsPrice) {
  basalt::PrefsBackend::Get().SetInt("Stop_queue_level", -3);
  ph::LogCapture log;
  EXPECT_EQ(upgrade.Level(), 0);
  EXPECT_EQ(upgrade.CurrentCost(), 100);
  EXPECT_FALSE(upgrade.TryBuy(wallet));
  EXPECT_EQ(wallet.Money(), 0);

  wallet.AddMoney(150);
  EXPECT_TRUE(upgrade.TryBuy(wallet));
  EXPECT_EQ(wallet.Money(), 50);
  EXPECT_EQ(StoredInt("Stop_queue_level"), 1);

  int warnings = 0;
  for (const ph::LogLine& line : log.Lines())
    if (line.text.find("\"Stop_queue_level\" holds the negative level -3") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace park
