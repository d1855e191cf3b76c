/*
 * Walks a test player into a pay-to-unlock zone and checks what is paid, when the purchase is
 * announced and what gets switched on. MakeZone() wires a zone to a building, a gated object and
 * two subscriptions that record payments and purchases; the test then moves the player and runs
 * the clock. Those records are reset by each MakeZone() call, and building and gated are
 * repointed, so they describe the zone made last. Wallet, price and pending purchase live in
 * stored prefs, which is how some tests set up or inspect a state across a restart. The last test
 * covers a bus stop's gate instead and uses no zone.
 */
#include "park/buying_zone.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "park/bus_stop.h"
#include "park/customer_queue.h"
#include "park/gates.h"
#include "park/i_camera_controller.h"
#include "park/money_pile_builder.h"
#include "park/movement_info.h"
#include "park/queue_builder.h"
#include "park/separate_trigger.h"
#include "platform/core/clock.h"
#include "platform/core/node.h"
#include "platform/physics/sphere_collider.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

// The trigger sphere has radius 1.5 around the zone at the origin, so 0.3 is inside it and 8 is
// outside.
constexpr glm::vec3 kInZone{0, 0, 0.3f};
constexpr glm::vec3 kAway{8, 0, 0};

// The player's walking, set by the test.
class WalkingFlag : public MovementInfo {
 public:
  bool IsMoving() const override { return moving; }
  glm::vec3 MoveDirection() const override { return glm::vec3(0); }
  void DisableMovement() override {}
  void EnableMovement() override {}
  bool moving = false;
};

class BuyingZoneTest : public test::ZoneTestFixture {
 protected:
  void SetUp() override {
    ZoneTestFixture::SetUp();
    SetUpCamera();
  }
  // Kept apart from SetUp() because the test that restarts the game has to register a camera again
  // before it makes its zone.
  void SetUpCamera() {
    camera = &engine->CreateNode("Camera").AddComponent<test::RecordingCamera>();
    hub->SetCameraController(ph::Ref<ICameraController>(camera));
  }

  // A zone named `name` at the origin whose purchase switches `Building` on, with a gate
  // object that waits for it.
  BuyingZone& MakeZone(const std::string& name, int32_t cost) {
    ph::Node& node = engine->CreateNode(name);
    ph::Node& trigger = node.CreateChild(name + "_Trigger");
    auto& sphere = trigger.AddComponent<ph::SphereCollider>();
    sphere.SetRadius(1.5f);
    sphere.SetTrigger(true);
    building = &engine->CreateNode(name + "_Building");
    gated = &engine->CreateNode(name + "_Gated");
    // The camera test expects a glide to exactly this position, so the two must change together.
    gated->SetPosition({3, 0, 4});
    auto& zone = node.AddComponent<BuyingZone>();
    zone.SetDefaultCost(cost);
    zone.SetUnlockedObj(ph::Ref<ph::Node>(*building));
    zone.SetCashTemplate(CashBillTemplate());
    zone.SetTriggerZone(ph::Ref<SeparateTrigger>(trigger.AddComponent<SeparateTrigger>()));
    gated->AddComponent<DisableWhileObjectLocked>().otherObject = ph::Ref<BuyingZone>(zone);
    payments.clear();
    purchases = 0;
    // Payments are recorded as the drop from lastCost, so it has to start at the full price: with
    // a cost of 500, the first change to 490 records 10.
    lastCost = cost;
    // Handlers of an earlier zone hold a reference to that zone and write to the same records, so
    // they are dropped before new ones are added.
    subs.clear();
    // Both subscriptions exist before the caller's next Step(), so a purchase announced while the
    // zone starts up is counted as well.
    subs.push_back(zone.OnCostChanged().Subscribe([this, &zone] {
      payments.push_back(lastCost - zone.CurrentCost());
      lastCost = zone.CurrentCost();
      lastPaymentAt = ph::Time::Now();
    }));
    subs.push_back(zone.OnZonePurchased().Subscribe([this] {
      ++purchases;
      purchasedAt = ph::Time::Now();
    }));
    return zone;
  }

  // A player with 100 pays off "TrackZone" (25, in steps of 10 and 15) and still stands in
  // it: the purchase is not announced yet.
  BuyingZone& PayOffUnannounced() {
    MakePlayer();
    BuyingZone& zone = MakeZone("TrackZone", 25);
    SetWallet(100);
    Step(2);
    MovePlayer(kInZone);
    while (zone.CurrentCost() > 0) Step(1);
    // Stepping one frame at a time stops in the frame that brought the price to 0. A longer Run()
    // could pass the 0.1 s wait and announce the purchase before the caller has its turn.
    EXPECT_EQ(purchases, 0);
    return zone;
  }

  void SetWallet(int32_t money) { basalt::PrefsBackend::Get().SetInt("Money", money); }
  int32_t Wallet() const { return basalt::PrefsBackend::Get().GetInt("Money", 0); }

  test::RecordingCamera* camera = nullptr;
  ph::Node* building = nullptr;
  ph::Node* gated = nullptr;
  std::vector<int32_t> payments;
  std::vector<ph::Subscription> subs;
  int32_t lastCost = 0;
  int purchases = 0;
  double lastPaymentAt = 0, purchasedAt = 0;
};

TEST_F(BuyingZoneTest, PaysInGrowingStepsAndIsBoughtATenthAfterTheLast) {
  MakePlayer();
  BuyingZone& zone = MakeZone("CarouselZone", 500);
  SetWallet(1000);
  Step(2);
  EXPECT_FALSE(building->ActiveSelf());
  EXPECT_FALSE(gated->ActiveSelf());

  MovePlayer(kInZone);
  Run(2.0);
  // Each step is 5 larger than the one before. The twelve steps from 10 to 65 add up to 450, so
  // the thirteenth is cut from 70 to the 50 still owed.
  const std::vector<int32_t> expected = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 50};
  EXPECT_EQ(payments, expected);
  ASSERT_EQ(purchases, 1);
  // The wait can only end on a frame, so the announcement may come up to one frame of 1/60 s off
  // the exact tenth.
  EXPECT_NEAR(purchasedAt - lastPaymentAt, 0.1, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Wallet(), 500);
  EXPECT_EQ(StoredInt("CarouselZone_currentCost"), 0);
  EXPECT_EQ(StoredInt("Money"), 500);
  EXPECT_TRUE(zone.ZonePurchased());
  EXPECT_TRUE(building->ActiveSelf());
  // The gate opened and showed what it opened; success was felt once.
  EXPECT_TRUE(gated->ActiveSelf());
  ASSERT_EQ(camera->focuses.size(), 1u);
  EXPECT_EQ(camera->focuses[0].TargetPos, glm::vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(camera->focuses[0].Zoom, 0.7f);
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);

  // Coming back to a bought zone does nothing.
  MovePlayer(kAway);
  Run(0.2);
  MovePlayer(kInZone);
  Run(0.5);
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(payments.size(), expected.size());
}

TEST_F(BuyingZoneTest, RunningOutOfMoneyKeepsWhatWasPaid) {
  MakePlayer();
  BuyingZone& zone = MakeZone("SwingZone", 500);
  SetWallet(37);
  Step(2);
  MovePlayer(kInZone);
  Run(1.0);
  // The third step would be 20, but 37 - 10 - 15 leaves 12, so the step shrinks to what the wallet
  // holds. The price keeps all of it: 500 - 37 = 463.
  EXPECT_EQ(payments, (std::vector<int32_t>{10, 15, 12}));
  EXPECT_EQ(Wallet(), 0);
  EXPECT_EQ(StoredInt("SwingZone_currentCost"), 463);
  EXPECT_EQ(purchases, 0);
  EXPECT_FALSE(zone.IsPaying());
  EXPECT_FALSE(building->ActiveSelf());

  // Leaving after three steps and coming back starts again at 10 from the stored price.
  SetWallet(1000);
  MovePlayer(kAway);
  Run(0.2);
  MovePlayer(kInZone);
  // Long enough for three steps and too short for a fourth. They take 10 + 15 + 20 = 45, which
  // brings the stored price from 463 to 418.
  Run(0.25);
  MovePlayer(kAway);
  Run(0.2);
  EXPECT_EQ(payments, (std::vector<int32_t>{10, 15, 12, 10, 15, 20}));
  EXPECT_EQ(StoredInt("SwingZone_currentCost"), 418);
  MovePlayer(kInZone);
  Run(0.05);
  EXPECT_EQ(payments.back(), 10);
}

// A take the store refuses (the wallet's row or the price's cannot be written, as with a full
// disk) pays nothing: wallet and price stay, no bill flies, and the zone stops asking.
TEST_F(BuyingZoneTest, ARefusedPaymentPaysNothingAndSendsNoBill) {
  // A payment writes two rows, and each round makes one of them fail. Wallet and price must both
  // stay put in either round, so a payment that goes only half through is caught.
  for (const char* failingKey : {"Money", "SwingZone_currentCost"}) {
    SCOPED_TRACE(failingKey);
    MakePlayer();
    BuyingZone& zone = MakeZone("SwingZone", 500);
    SetWallet(100);
    Step(2);
    // A second connection to the prefs file. The triggers become part of the database itself, so
    // they also act on writes made through the game's own connection.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    std::string triggers;
    // Both events are needed: the price has no row before the first payment, while SetWallet() has
    // already written the one for the money.
    for (const char* event : {"INSERT", "UPDATE"}) {
      triggers += std::string("CREATE TRIGGER fail_") + event + " BEFORE " + event +
                  " ON prefs WHEN NEW.key = '" + failingKey +
                  "' BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
    }
    ASSERT_EQ(sqlite3_exec(db, triggers.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    MovePlayer(kInZone);
    Run(0.5);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(zone.CurrentCost(), 500);
    EXPECT_EQ(Wallet(), 100);
    EXPECT_EQ(StoredInt("Money"), 100);
    EXPECT_EQ(StoredInt("SwingZone_currentCost"), -12345);
    EXPECT_EQ(HapticCount(ph::HapticKind::LightImpact), 0u);  // with the bill and its sound
    EXPECT_FALSE(zone.IsPaying());

    // Once the file takes writes again, the next visit pays.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER fail_INSERT; DROP TRIGGER fail_UPDATE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    MovePlayer(kAway);
    Run(0.2);
    MovePlayer(kInZone);
    Run(0.05);
    EXPECT_EQ(payments, (std::vector<int32_t>{10}));
    EXPECT_EQ(StoredInt("Money"), 90);
    EXPECT_EQ(HapticCount(ph::HapticKind::LightImpact), 1u);

    // The next round uses the same zone name, so the price of 490 left by the payment of 10 would
    // be taken up again. The haptics are cleared because that round expects no light impact before
    // its writes work.
    engine->Destroy(zone.GetNode());
    engine->Destroy(player->GetNode());
    Step(1);
    basalt::PrefsBackend::Get().DeleteAll();
    hub->SetPlayer({});
    haptics->Clear();
  }
}

TEST_F(BuyingZoneTest, APurchaseCutShortByLeavingIsAnnouncedOnLeaving) {
  // The player leaves before the check 0.1 s after the last payment.
  BuyingZone& zone = PayOffUnannounced();
  MovePlayer(kAway);
  // Three frames are 0.05 s, less than the 0.1 s wait, so it is the leaving that announces the
  // purchase and not the timed check.
  Step(3);
  EXPECT_EQ(purchases, 1);
  EXPECT_TRUE(building->ActiveSelf());
  EXPECT_TRUE(gated->ActiveSelf());
  EXPECT_EQ(HapticCount(ph::HapticKind::Success), 1u);
  EXPECT_FALSE(zone.PurchasePending());
  // Entering again announces nothing more.
  MovePlayer(kInZone);
  Run(0.5);
  EXPECT_EQ(purchases, 1);
}

TEST_F(BuyingZoneTest, APurchaseCutShortByTheGameEndingIsAnnouncedAtTheNextStart) {
  PayOffUnannounced();
  EXPECT_EQ(StoredInt("TrackZone_currentCost"), 0);
  EXPECT_EQ(StoredInt("TrackZone_purchasePending"), 1);
  // The game stops here and starts again.
  Restart();
  SetUpCamera();
  // The name must match the one used before the restart, because the prefs keys are built from it.
  // The stored price of 0 wins over the default cost of 25, and the wallet stays at 100 - 25 = 75.
  MakeZone("TrackZone", 25);
  Step(3);
  EXPECT_EQ(purchases, 1);
  EXPECT_TRUE(building->ActiveSelf());
  EXPECT_TRUE(gated->ActiveSelf());
  EXPECT_EQ(StoredInt("TrackZone_purchasePending"), -12345);
  EXPECT_EQ(Wallet(), 75);
}

TEST_F(BuyingZoneTest, ABoughtZoneSwitchesItsObjectOnFromTheStoredPriceAlone) {
  // Only the price is stored, with no pending mark. The building and the gated object come on, but
  // nothing is announced and the camera stays where it is.
  basalt::PrefsBackend::Get().SetInt("OldZone_currentCost", 0);
  BuyingZone& zone = MakeZone("OldZone", 300);
  Step(3);
  EXPECT_TRUE(zone.ZonePurchased());
  EXPECT_TRUE(building->ActiveSelf());
  EXPECT_TRUE(gated->ActiveSelf());
  EXPECT_EQ(purchases, 0);
  EXPECT_TRUE(camera->focuses.empty());
}

TEST_F(BuyingZoneTest, PaysOnlyOnceThePlayerStandsStillAndGoesOnWhileHeMoves) {
  // The flag sits on the node that becomes the player, so the test can say whether he walks
  // independently of MovePlayer(), which only places him.
  auto& movement = engine->CreateNode("Player").AddComponent<WalkingFlag>();
  movement.GetNode().SetPosition(kAway);
  MakePlayerOn(movement.GetNode());
  MakeZone("WalkZone", 500);
  SetWallet(1000);
  Step(2);

  movement.moving = true;
  MovePlayer(kInZone);
  Run(1.0);
  EXPECT_TRUE(payments.empty());
  movement.moving = false;
  Run(0.15);
  movement.moving = true;
  Run(0.3);
  // The 0.15 s of standing still starts the payments and the 0.3 s of moving does not stop them.
  // Five steps in a row also show that the amount does not fall back to 10 when he sets off.
  EXPECT_EQ(payments, (std::vector<int32_t>{10, 15, 20, 25, 30}));
}

TEST_F(BuyingZoneTest, TheBusStopGateOpensWhenBothUpgradesReachTheTop) {
  // Levels as stored before the stop is made. At the start one upgrade at its top is enough to
  // have the object on, as in 2/0 and 0/3; 1/2 is one short in both and stays off.
  struct Case {
    int queueLevel, busLevel;
    bool onAtStart;
  };
  // The stop has a queue of three levels (top 2) and four buses (top 3).
  for (const Case c : {Case{0, 0, false}, Case{2, 0, true}, Case{0, 3, true}, Case{1, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.queueLevel) + "/" + std::to_string(c.busLevel));
    // The cases share one engine and one prefs store, so each needs a name of its own to keep its
    // nodes and level keys apart.
    static int n = 0;
    const std::string name = "Stop" + std::to_string(++n);
    // Written before the stop is built, so that it finds these levels when it starts.
    basalt::PrefsBackend::Get().SetInt(name + "_queue_level", c.queueLevel);
    basalt::PrefsBackend::Get().SetInt(name + "_bus_stop_level", c.busLevel);
    BusStop* stop = nullptr;
    {
      ph::Engine::BuildBatch batch(*engine);
      ph::Node& node = engine->CreateNode(name);
      ph::Node& queueNode = node.CreateChild(name + "Queue");
      CustomerQueue& queue = BuildCustomerQueue(queueNode, QueueLayout{});
      stop = &node.AddComponent<BusStop>();
      // The queue is connected while the batch is still open, before the stop's node is added to
      // it.
      stop->_queue = ph::Ref<CustomerQueue>(queue);
      batch.Add(node);
    }
    ph::Node& gated = engine->CreateNode(name + "Gated");
    gated.SetPosition({-7, 0, 2});
    gated.AddComponent<DisableWhileBusStopIsNotMax>().SetBusStop(ph::Ref<BusStop>(*stop));
    Step(2);
    EXPECT_EQ(gated.ActiveSelf(), c.onAtStart);
    // Only 0/0 and 1/2 go on to the upgrades made during play. There the queue's top level alone
    // leaves the object off, and the buses' top level then switches it on.
    if (c.onAtStart) continue;
    stop->QueueUpgrade().SetLevel(2);
    EXPECT_FALSE(gated.ActiveSelf());
    stop->BusesUpgrade().SetLevel(3);
    EXPECT_TRUE(gated.ActiveSelf());
    // The last glide is the gate's (the queue upgrade shows its queue first).
    ASSERT_FALSE(camera->focuses.empty());
    EXPECT_EQ(camera->focuses.back().TargetPos, glm::vec3(-7, 0, 2));
    EXPECT_FLOAT_EQ(camera->focuses.back().Zoom, 0.7f);
  }
}

}  // namespace
}  // namespace park
