#include "park/money_keeper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "park/cash.h"
#include "park/money_pile_builder.h"
#include "platform/core/node.h"
#include "platform/ui/text.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// A pile the player can walk onto: centred here, its trigger about 1.5 by 1.5 wide.
constexpr glm::vec3 kPileAt{0, 0, 0};
constexpr glm::vec3 kOnPile{0, 0, 0.2f};
constexpr glm::vec3 kAwayFromKeeper{6, 0, 0};

class MoneyKeeperTest : public test::ZoneTestFixture {
 protected:
  // Ten bills (2 x 5, one layer) unless told otherwise; the text is the pile's number.
  MoneyKeeper& MakePile(const std::string& name, int maxFill = 1000) {
    ph::Node& node = engine->CreateNode(name);
    node.SetPosition(kPileAt);
    MoneyPileLayout layout;
    layout.columns = 2;
    layout.rows = 5;
    layout.layers = 1;
    layout.moneyCountForMaxVisualFill = maxFill;
    MoneyKeeper& pile = BuildMoneyPile(node, layout);
    text = &node.CreateChild("Amount").AddComponent<ph::ui::Text>();
    pile.SetMoneyCountDisplay(ph::Ref<ph::ui::Text>(text));
    return pile;
  }

  static int ActiveBills(const MoneyKeeper& pile) {
    int n = 0;
    for (auto& c : pile.CashModels()) n += c->GetNode().ActiveSelf() ? 1 : 0;
    return n;
  }

  ph::ui::Text* text = nullptr;
};

TEST_F(MoneyKeeperTest, HeapShowsTheBillsTheAmountFills) {
  struct Case {
    int maxFill;
    int32_t money;
    int bills;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {1000, 0, 0, "0"},        {1000, 1, 1, "1"},      {1000, 100, 1, "100"},
      {1000, 101, 2, "101"},    {1000, 999, 10, "999"}, {1000, 1000, 10, "1.0K"},
      {1000, 2500, 10, "2.5K"}, {0, 2500, 0, "2.5K"},   {1000, -50, 0, "-50"},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "Pile" + std::to_string(i++);
    MoneyKeeper& pile = MakePile(name, c.maxFill);
    Step(1);
    ASSERT_EQ(ActiveBills(pile), 0) << name;
    pile.AddMoney(c.money);
    EXPECT_EQ(ActiveBills(pile), c.bills) << c.money << " of " << c.maxFill;
    EXPECT_EQ(pile.VisibleCashCount(), c.bills);
    EXPECT_EQ(text->GetText(), c.shown);
  }
}

TEST_F(MoneyKeeperTest, AmountIsStoredUnderThePileNameAndSurvivesARestart) {
  {
    MoneyKeeper& pile = MakePile("CoasterPile");
    Step(1);
    pile.AddMoney(300);
    pile.AddMoney(25);
    EXPECT_EQ(pile.MoneyKey(), "CoasterPile_money");
    EXPECT_EQ(StoredInt("CoasterPile_money"), 325);
  }
  // A new run over the same file: the heap grows back from the stored amount.
  engine.reset();
  engine = std::make_unique<ph::Engine>();
  basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));
  basalt::RegisterJsonClientTemplates(*engine);
  MoneyKeeper& again = MakePile("CoasterPile");
  MoneyKeeper& renamed = MakePile("WheelPile");
  Step(1);
  EXPECT_EQ(again.Money(), 325);
  EXPECT_EQ(ActiveBills(again), 4);
  // Each bill grows from nothing into its place.
  EXPECT_LT(again.CashModels()[0]->GetNode().LocalScale().x, 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(again.CashModels()[0]->GetNode().LocalScale().x, 1.0f);
  EXPECT_EQ(renamed.Money(), 0);
  EXPECT_EQ(ActiveBills(renamed), 0);
}

TEST_F(MoneyKeeperTest, AmountStopsAtTheLargest32BitValue) {
  MoneyKeeper& pile = MakePile("RichPile");
  Step(1);
  pile.AddMoney(kMax - 10);
  pile.AddMoney(25, glm::vec3(3, 0, 0));
  EXPECT_EQ(pile.Money(), kMax);
  EXPECT_EQ(StoredInt("RichPile_money"), kMax);
  pile.AddMoney(1);
  EXPECT_EQ(pile.Money(), kMax);
}

TEST_F(MoneyKeeperTest, PaymentFliesABillOntoThePileAndCountsAtOnce) {
  MoneyKeeper& pile = MakePile("RidePile");
  Step(1);
  const size_t childrenBefore = pile.GetNode().ChildCount();
  pile.AddMoney(25, glm::vec3(4, 1, 0));
  EXPECT_EQ(pile.Money(), 25);
  ASSERT_EQ(pile.GetNode().ChildCount(), childrenBefore + 1);
  ph::Node& bill = *pile.GetNode().Children().back();
  const glm::vec3 start = bill.Position();
  EXPECT_NEAR(glm::distance(start, glm::vec3(4, 1, 0)), 0.0f, 1e-4f);
  Run(0.2);
  // Halfway it is above the straight line (a jump) and shrinking towards 0.6.
  EXPECT_GT(bill.Position().y, 1.0f);
  EXPECT_LT(bill.Position().x, 4.0f);
  EXPECT_LT(bill.LocalScale().x, 1.0f);
  Run(0.25);
  // Landed and gone.
  EXPECT_EQ(pile.GetNode().ChildCount(), childrenBefore);
}

TEST_F(MoneyKeeperTest, SteppingOnCollectsOncePerEntry) {
  MakePlayer();
  MoneyKeeper& pile = MakePile("RidePile");
  Step(1);
  pile.AddMoney(2500);
  ASSERT_EQ(ActiveBills(pile), 10);

  MovePlayer(kOnPile);
  Step(2);
  EXPECT_EQ(hub->MoneyObserver().Money(), 2500);
  EXPECT_EQ(pile.Money(), 0);
  EXPECT_EQ(StoredInt("RidePile_money"), 0);
  EXPECT_EQ(text->GetText(), "0");
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);
  EXPECT_TRUE(pile.ScaleBorderTweener().IsPlaying());
  for (auto& c : pile.CashModels()) EXPECT_TRUE(c->IsFlying());

  // Money that comes while he stays waits for his next entry.
  Run(0.5);
  pile.AddMoney(100);
  Run(0.5);
  EXPECT_EQ(hub->MoneyObserver().Money(), 2500);
  EXPECT_EQ(pile.Money(), 100);
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);

  MovePlayer(kAwayFromKeeper);
  Step(2);
  MovePlayer(kOnPile);
  Step(2);
  EXPECT_EQ(hub->MoneyObserver().Money(), 2600);
  EXPECT_EQ(pile.Money(), 0);
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 2u);
}

TEST_F(MoneyKeeperTest, SteppingOnAnEmptyPileDoesNothing) {
  MakePlayer();
  MoneyKeeper& pile = MakePile("EmptyPile");
  Step(1);
  MovePlayer(kOnPile);
  Step(3);
  EXPECT_EQ(hub->MoneyObserver().Money(), 0);
  EXPECT_TRUE(haptics->Calls().empty());
  EXPECT_FALSE(pile.ScaleBorderTweener().IsActive());
}

TEST_F(MoneyKeeperTest, CollectedBillsFlyToThePlayerAndComeBackWithTheNextPayment) {
  MakePlayer();
  MoneyKeeper& pile = MakePile("RidePile");
  Step(1);
  pile.AddMoney(150);  // two bills
  Run(0.5);
  Cash& first = *pile.CashModels()[0];
  const glm::vec3 place = first.GetNode().Position();

  MovePlayer(kOnPile);
  Step(2);
  ASSERT_TRUE(first.IsFlying());
  // New money while the bills are still in the air does not put them back.
  pile.AddMoney(50);
  EXPECT_TRUE(first.GetNode().ActiveSelf());
  EXPECT_TRUE(first.IsFlying());
  Run(0.3);
  EXPECT_FALSE(first.GetNode().ActiveSelf());
  EXPECT_EQ(ActiveBills(pile), 0);
  // The next payment shows it in its place again.
  pile.AddMoney(50);
  EXPECT_EQ(ActiveBills(pile), 1);
  EXPECT_NEAR(glm::distance(first.GetNode().Position(), place), 0.0f, 1e-4f);
}

// A write that fails halfway through a collection (a trigger stands for a kill or a full
// disk between the two rows) leaves the wallet and the pile as they were: the money is never
// counted twice and never lost.
TEST_F(MoneyKeeperTest, ACollectionThatFailsHalfwayChangesNeitherWalletNorPile) {
  for (const char* failingKey : {"RidePile_money", "Money"}) {
    SCOPED_TRACE(failingKey);
    MakePlayer();
    MoneyKeeper& pile = MakePile("RidePile");
    Step(1);
    pile.AddMoney(2500);
    const size_t haptics = HapticCount(ph::HapticKind::Success);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    const std::string trigger = std::string("CREATE TRIGGER fail BEFORE UPDATE ON prefs WHEN ") +
                                "NEW.key = '" + failingKey +
                                "' BEGIN SELECT RAISE(ABORT, 'disk gone'); END;"
                                "INSERT OR IGNORE INTO prefs VALUES('Money', 'int', 0)";
    ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    MovePlayer(kOnPile);
    Step(2);
    EXPECT_EQ(hub->MoneyObserver().Money(), 0);
    EXPECT_EQ(pile.Money(), 2500);
    EXPECT_EQ(StoredInt("Money", 0), 0);
    EXPECT_EQ(StoredInt("RidePile_money"), 2500);
    EXPECT_EQ(HapticCount(ph::HapticKind::Success), haptics);

    // Once the file takes writes again, the next entry collects it all, once.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER fail", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    MovePlayer(kAwayFromKeeper);
    Step(2);
    MovePlayer(kOnPile);
    Step(2);
    EXPECT_EQ(StoredInt("Money"), 2500);
    EXPECT_EQ(StoredInt("RidePile_money"), 0);
    EXPECT_EQ(StoredInt("MoneyEarned"), 2500);

    // Start the next case from an empty save.
    engine->Destroy(pile.GetNode());
    engine->Destroy(player->GetNode());
    Step(1);
    basalt::PrefsBackend::Get().DeleteAll();
    hub->SetPlayer({});
  }
}

TEST_F(MoneyKeeperTest, WhatANearlyFullWalletCannotTakeStaysOnThePile) {
  MakePlayer();
  MoneyKeeper& pile = MakePile("RidePile");
  Step(1);
  basalt::PrefsBackend::Get().SetInt("Money", kMax - 47);
  pile.AddMoney(150);

  MovePlayer(kOnPile);
  Step(2);
  EXPECT_EQ(StoredInt("Money"), kMax);
  EXPECT_EQ(StoredInt("RidePile_money"), 103);
  EXPECT_EQ(text->GetText(), "103");
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);

  // A full wallet takes nothing: the pile does not react at all.
  MovePlayer(kAwayFromKeeper);
  Step(2);
  MovePlayer(kOnPile);
  Step(2);
  EXPECT_EQ(StoredInt("RidePile_money"), 103);
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);
}

TEST_F(MoneyKeeperTest, EveryPaymentIsCountedAsEarnedWithThePile) {
  MoneyKeeper& pile = MakePile("RidePile");
  Step(1);
  pile.AddMoney(150);
  pile.AddMoney(25, glm::vec3(3, 0, 0));
  EXPECT_EQ(StoredInt("MoneyEarned"), 175);
  // At the top the pile takes only what fits, and only that is earned.
  basalt::PrefsBackend::Get().SetInt("RidePile_money", kMax - 5);
  pile.AddMoney(25);
  EXPECT_EQ(StoredInt("MoneyEarned"), 180);
}

}  // namespace
}  // namespace park
