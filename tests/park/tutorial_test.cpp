/*
 * Plays the tutorial against a small working park, from the first pile of money to the pointer's
 * closing hint, and checks what it shows, stores and resumes. BuildPark assembles the park and
 * hands its parts to the tutorial; the tests then move the player from place to place and step the
 * engine until the park reacts. RunUntil drives most of that waiting and logs the pointer's texts
 * on the way, which gives the full walk its list to compare. After a Restart, BuildPark has to run
 * again before any of the fixture's park pointers are used.
 */
#include "park/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "framework/data/data_manager.h"
#include "park/attraction.h"
#include "park/bus_builder.h"
#include "park/bus_spawner.h"
#include "park/bus_stop.h"
#include "park/bus_stop_builder.h"
#include "park/buying_zone.h"
#include "park/carry_builder.h"
#include "park/crowd.h"
#include "park/customer_queue.h"
#include "park/inventory.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/queue_builder.h"
#include "park/separate_trigger.h"
#include "park/spinning_attraction.h"
#include "park/ticket_building_builder.h"
#include "park/ticket_windows_controller.h"
#include "park/world_pointer.h"
#include "platform/core/node.h"
#include "platform/physics/sphere_collider.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

// A small park with everything the tutorial walks through, far apart so that no two zones
// overlap: the tutorial pile, the bus stop with its spawner, the ticket building, a one-seat
// ride with its queue and pile, each of the three behind a buying zone, and the next ride's
// zone. The player is put into zones as the character would walk into them.
class TutorialTest : public test::ZoneTestFixture {
 protected:
  // The three add up to 650, so the tutorial pile's 1000 pays for them all and leaves 350 without
  // any other income.
  static constexpr int kBusStopCost = 200, kTicketsCost = 300, kRideCost = 150;

  void BuildPark() {
    app::RegisterVisitorTemplate(*engine);
    RegisterBusTemplate(*engine);
    // The nodes are set up together once the park is built, so components can be added first and
    // get their references in the lines that follow. The member points at this local, which is why
    // Root and MakeZone may only be called while BuildPark runs.
    ph::Engine::BuildBatch batch(*engine);
    this->batch = &batch;
    MakePlayer({0, 0, 60});
    // The player's node comes from MakePlayer and not from Root, so it has to join the batch by
    // hand.
    batch.Add(player->GetNode());
    BuildCarryGroups(*player);
    ph::Node& gate = Root("ParkExit");
    gate.SetPosition({0, 0, -60});
    hub->SetExitPoints({ph::Ref<ph::Node>(gate)});

    ph::Node& stopNode = Root("BusStop");
    BusStopLayout stopLayout;
    // The tests wait for two visitors at the stop, which a single bus can bring with this count.
    stopLayout.spawnCustomersCount = 2;
    stop = &BuildBusStop(stopNode, stopLayout);
    ph::Node& spawn = Root("BusSpawn");
    // The bus enters at z = -20 and leaves at z = 40, with the stop in between.
    spawn.SetPosition({-4, 0, -20});
    ph::Node& busExit = Root("BusExit");
    busExit.SetPosition({-4, 0, 40});
    spawner = &Root("BusSpawner").AddComponent<BusSpawner>();
    spawner->_busStops = {ph::Ref<BusStop>(*stop)};
    spawner->_busSpawnPoint = ph::Ref<ph::Node>(spawn);
    spawner->_busExitPoint = ph::Ref<ph::Node>(busExit);
    spawner->_busSpeed = 20.0f;

    ph::Node& ticketNode = Root("Tickets");
    ticketNode.SetPosition({30, 0, 0});
    tickets = &BuildTicketBuilding(ticketNode, {});

    ph::Node& rideNode = Root("Ride");
    rideNode.SetPosition({-30, 0, 0});
    ph::Node& pivot = rideNode.CreateChild("Pivot");
    // The seat hangs under the pivot, so turning the pivot carries the seat and whoever sits in
    // it.
    ph::Node& seat = pivot.CreateChild("Seat");
    seat.SetLocalPosition({0, 1, 0});
    ph::Node& queueNode = rideNode.CreateChild("RideQueue");
    queueNode.SetLocalPosition({0, 0, -8});
    QueueLayout queueLayout;
    // Visitors with tickets reach the ride through the player's inventory, while those from the
    // bus stop walk in his crowd; this queue therefore takes from the inventory.
    queueLayout.interactType = CustomerQueue::InteractType::FromInventoryTaking;
    rideQueue = &BuildCustomerQueue(queueNode, queueLayout);
    ph::Node& pileNode = rideNode.CreateChild("RidePile");
    pileNode.SetLocalPosition({8, 0, 0});
    ridePile = &BuildMoneyPile(pileNode);
    ph::Node& rideExit = rideNode.CreateChild("RideExit");
    rideExit.SetLocalPosition({4, 0, 4});
    auto& spinner = rideNode.AddComponent<SpinningAttraction>();
    spinner.SetRotatePivot(ph::Ref<ph::Node>(pivot));
    // The pivot is set through the concrete type; from here on the ride is handled as a plain
    // Attraction, as the tutorial sees it.
    ride = &spinner;
    ride->SetQueue(ph::Ref<CustomerQueue>(*rideQueue));
    ride->SetMoneyKeeper(ph::Ref<MoneyKeeper>(*ridePile));
    ride->SetPlaces({ph::Ref<ph::Node>(seat)});
    ride->SetExitPoint(ph::Ref<ph::Node>(rideExit));
    // A short cycle, so that the ride ends and pays well within the 10 s the full walk allows for
    // it.
    ride->SetBaseActiveCycleDuration(1.0f);

    ph::Node& tutorialPileNode = Root("TutorialPile");
    tutorialPileNode.SetPosition({0, 0, 20});
    tutorialPile = &BuildMoneyPile(tutorialPileNode);

    ph::Node& pointerNode = Root("WorldPointer");
    ph::Node& arrow = pointerNode.CreateChild("Arrow");
    pointer = &pointerNode.AddComponent<WorldPointer>();
    pointer->SetArrow(ph::Ref<ph::Node>(arrow));
    borders = &Root("TutorialBorders");

    ph::Node& tutorialNode = Root("Tutorial");
    tutorial = &tutorialNode.AddComponent<Tutorial>();
    tutorial->_worldPointer = ph::Ref<WorldPointer>(*pointer);
    tutorial->_moneyKeeper = ph::Ref<MoneyKeeper>(*tutorialPile);
    tutorial->_borders = ph::Ref<ph::Node>(*borders);
    tutorial->_busSpawner = ph::Ref<BusSpawner>(*spawner);
    tutorial->_busStopBuyingZone = MakeZone("BusStopZone", {0, 0, -15}, kBusStopCost, stopNode);
    tutorial->_ticketWindowsControllerBuyingZone =
        MakeZone("TicketsZone", {30, 0, -15}, kTicketsCost, ticketNode);
    tutorial->_firstAttractionBuyingZone = MakeZone("RideZone", {-30, 0, -15}, kRideCost, rideNode);
    ph::Node& nextRide = Root("NextRide");
    // At 5000 this zone is far beyond the 350 left after the three purchases: it is only there for
    // the closing step to point at.
    tutorial->_secondAttractionBuyingZone = MakeZone("NextRideZone", {0, 0, 40}, 5000, nextRide);
    // The tutorial watches the very queues the builders made, so moving the player to them is
    // enough to advance it.
    tutorial->_busStopCustomerQueue = stop->_queue;
    tutorial->_ticketWindowTakingQueue = tickets->_takingQueue;
    tutorial->_ticketWindowsGivingQueue = tickets->_givingQueue;
    tutorial->_attractionQueue = ph::Ref<CustomerQueue>(*rideQueue);
    tutorial->_firstAttraction = ph::Ref<Attraction>(*ride);
    tutorial->_firstAttractionMoneyKeeper = ph::Ref<MoneyKeeper>(*ridePile);
    // BuildPark runs again after a restart, so the subscription to the earlier tutorial is dropped
    // before the new one is made. The completion count and the logged texts are not reset here.
    subs.clear();
    subs.push_back(tutorial->OnComplete().Subscribe([this] {
      ++completions;
      // Read inside the callback, because a check after the step could not tell whether the flag
      // was set before or after the announcement.
      flagAtComplete = basalt::DataManager::Instance().DataContainer().TutorialComplete();
    }));
  }

  // A root node of the park, set up when the whole park is built.
  ph::Node& Root(const std::string& name) {
    ph::Node& node = engine->CreateNode(name);
    batch->Add(node);
    return node;
  }

  ph::Ref<BuyingZone> MakeZone(const std::string& name, const glm::vec3& at, int cost,
                               ph::Node& unlocked) {
    ph::Node& node = Root(name);
    node.SetPosition(at);
    // The trigger sits on a child at the zone's own position, so WalkTo on the trigger transform
    // puts the player in the middle of the 1.3 sphere.
    ph::Node& trigger = node.CreateChild(name + "_Trigger");
    auto& sphere = trigger.AddComponent<ph::SphereCollider>();
    sphere.SetRadius(1.3f);
    sphere.SetTrigger(true);
    auto& zone = node.AddComponent<BuyingZone>();
    zone.SetDefaultCost(cost);
    zone.SetUnlockedObj(ph::Ref<ph::Node>(unlocked));
    zone.SetCashTemplate(CashBillTemplate());
    zone.SetTriggerZone(ph::Ref<SeparateTrigger>(trigger.AddComponent<SeparateTrigger>()));
    return ph::Ref<BuyingZone>(zone);
  }

  // Steps until `pred` holds (false after `limit` seconds), noting each new pointer text.
  template <class Pred>
  bool RunUntil(Pred pred, double limit = 30) {
    // The text is noted before the condition is tried, so the text showing when the wait ends is
    // logged too. A condition that already holds costs no step. Texts are sampled once a step: one
    // that came and went within a single step would not be seen.
    for (double t = 0; t < limit; t += 1.0 / 60) {
      NoteText();
      if (pred()) return true;
      engine->Step(1.0 / 60);
    }
    NoteText();
    // One last try, so that a condition met by the final step still counts.
    return pred();
  }
  void NoteText() {
    // A hidden pointer is logged as "(hidden)" whatever text it still holds. Only changes are
    // added: a text shown for 100 steps gives one entry, but "Take money" appears again if
    // something else was logged in between.
    if (!pointer->GetNode().ActiveInHierarchy()) {
      if (texts.empty() || texts.back() != "(hidden)") texts.push_back("(hidden)");
      return;
    }
    if (texts.empty() || texts.back() != pointer->Text()) texts.push_back(pointer->Text());
  }
  void WalkTo(const ph::Node& node) { MovePlayer(node.Position()); }
  // Back to where the player starts, 20 from the nearest buying zone and so well outside its 1.3
  // radius.
  void WalkAway() { MovePlayer({0, 0, 60}); }
  int Wallet() const { return hub->MoneyObserver().Money(); }
  // A reference that holds nothing counts as not bought.
  bool Bought(const ph::Ref<BuyingZone>& z) const { return z && z->ZonePurchased(); }
  bool StoredComplete() const { return StoredInt("TutorialComplete", 0) == 1; }

  // From the start to the three purchases made.
  void CollectAndBuy() {
    // The pile is filled only once the tutorial runs, so the full 1000 is awaited before the
    // player goes to it. This helper returns void because gtest's ASSERT macros require it.
    ASSERT_TRUE(RunUntil([&] { return tutorialPile->Money() == 1000; }, 1));
    WalkTo(tutorialPile->GetNode());
    ASSERT_TRUE(RunUntil([&] { return tutorialPile->Money() == 0; }, 2));
    // The same order in which the tutorial asks for them: bus stop, ticket window, attraction.
    for (auto zone : {tutorial->_busStopBuyingZone, tutorial->_ticketWindowsControllerBuyingZone,
                      tutorial->_firstAttractionBuyingZone}) {
      WalkTo(*zone->TriggerTransform());
      ASSERT_TRUE(RunUntil([&] { return Bought(zone); }, 10)) << zone->GetNode().Name();
      WalkAway();
    }
  }

  ph::Engine::BuildBatch* batch = nullptr;
  BusStop* stop = nullptr;
  BusSpawner* spawner = nullptr;
  TicketWindowsController* tickets = nullptr;
  CustomerQueue* rideQueue = nullptr;
  MoneyKeeper* ridePile = nullptr;
  Attraction* ride = nullptr;
  MoneyKeeper* tutorialPile = nullptr;
  WorldPointer* pointer = nullptr;
  ph::Node* borders = nullptr;
  Tutorial* tutorial = nullptr;
  std::vector<ph::Subscription> subs;
  std::vector<std::string> texts;
  int completions = 0;
  bool flagAtComplete = false;
};

TEST_F(TutorialTest, AFreshSaveWalksEveryStepInOrderAndStoresCompletionBeforeAnnouncingIt) {
  BuildPark();
  // Lets the tutorial start before the first RunUntil, so that the log opens with "Take money" and
  // not with whatever showed before.
  Step(2);
  EXPECT_TRUE(borders->ActiveInHierarchy());
  EXPECT_TRUE(tutorialPile->GetNode().ActiveInHierarchy());
  EXPECT_EQ(pointer->Text(), "Take money");
  // The pointer floats 2 above the pile and pops up from nothing; its arrow bobs.
  EXPECT_NEAR(glm::distance(pointer->GetNode().Position(), glm::vec3(0, 2, 20)), 0, 1e-4);
  EXPECT_TRUE(pointer->ScaleTweener().IsActive());
  EXPECT_TRUE(pointer->ArrowTweener().IsPlaying());
  CollectAndBuy();
  EXPECT_EQ(Wallet(), 1000 - kBusStopCost - kTicketsCost - kRideCost);
  // No bus before the tutorial asks for one.
  EXPECT_EQ(stop->_queue->CustomersCount(), 0);
  EXPECT_FALSE(spawner->IsCycleRunning());

  // The forced pass brings visitors to the stop; the player takes them into his crowd.
  ASSERT_TRUE(RunUntil([&] { return stop->_queue->CustomersCount() >= 2; }, 10));
  // From here the visitors pass from the stop to the crowd, through the ticket windows, into the
  // inventory and onto the ride. Each wait confirms one handover before the player moves on.
  WalkTo(stop->_queue->GetNode());
  ASSERT_TRUE(RunUntil([&] { return pointer->Text() == "Bring visitors to ticket window"; }, 5));
  WalkTo(tickets->_takingQueue->GetNode());
  // An empty crowd means that every visitor has been handed over, so the player can leave the
  // taking queue without anyone left behind him.
  ASSERT_TRUE(RunUntil([&] { return player->Crowd()->IsEmpty(); }, 10));
  WalkAway();
  ASSERT_TRUE(RunUntil([&] { return !tickets->_givingQueue->IsEmpty(); }, 20));
  WalkTo(tickets->_givingQueue->GetNode());
  ASSERT_TRUE(RunUntil([&] { return !player->Inventory()->IsEmpty(); }, 5));
  WalkTo(rideQueue->GetNode());
  ASSERT_TRUE(RunUntil([&] { return ride->CurrentState() == Attraction::State::Active; }, 10));
  // RunUntil returns as soon as the ride is active; the tutorial gets one more step to react and
  // hide the pointer.
  Step(1);
  EXPECT_FALSE(pointer->GetNode().ActiveInHierarchy());  // hidden while the ride runs
  ASSERT_TRUE(RunUntil([&] { return ridePile->Money() > 0; }, 10));
  Step(1);
  EXPECT_EQ(pointer->Text(), "Take money");
  // The ride's first money lying on the pile is not the end: completion is stored only after the
  // player collects it.
  EXPECT_FALSE(StoredComplete());
  WalkTo(ridePile->GetNode());
  ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 3));
  EXPECT_TRUE(flagAtComplete);
  EXPECT_TRUE(StoredComplete());
  EXPECT_FALSE(borders->ActiveInHierarchy());
  EXPECT_FALSE(tutorialPile->GetNode().ActiveInHierarchy());
  // Up to now the buses came by forced passes; completing the tutorial starts the spawner's own
  // cycle.
  EXPECT_TRUE(spawner->IsCycleRunning());
  // The closing step: the next ride's zone, then the pointer goes.
  ASSERT_TRUE(RunUntil([&] { return !tutorial->IsRunning(); }, 10));
  EXPECT_FALSE(pointer->GetNode().ActiveInHierarchy());
  EXPECT_EQ(completions, 1);

  // "Take money" stands here twice, for the tutorial pile and for the ride's pile, and "(hidden)"
  // twice, for the running ride and for the end.
  const std::vector<std::string> expected = {"Take money",
                                             "Buy bus stop",
                                             "Buy ticket window",
                                             "Buy attraction",
                                             "Take visitors",
                                             "Bring visitors to ticket window",
                                             "Take visitors with ticket",
                                             "Bring visitors to attraction",
                                             "(hidden)",
                                             "Take money",
                                             "Earn money and unlock new attractions!",
                                             "(hidden)"};
  EXPECT_EQ(texts, expected);
}

TEST_F(TutorialTest, ARestartResumesWhereTheParkStands) {
  // Both traces last to the end of the test, so a failure in the second half prints this message
  // as well as its own.
  SCOPED_TRACE("bus stop bought: the money step and the bus stop are skipped");
  BuildPark();
  ASSERT_TRUE(RunUntil([&] { return tutorialPile->Money() == 1000; }, 1));
  WalkTo(tutorialPile->GetNode());
  // Waits for the wallet and not for the empty pile, because the exact balance is checked after
  // the restart.
  ASSERT_TRUE(RunUntil([&] { return Wallet() == 1000; }, 2));
  WalkTo(*tutorial->_busStopBuyingZone->TriggerTransform());
  ASSERT_TRUE(RunUntil([&] { return Bought(tutorial->_busStopBuyingZone); }, 10));
  Restart();
  BuildPark();
  Step(2);
  EXPECT_EQ(pointer->Text(), "Buy ticket window");
  EXPECT_FALSE(tutorialPile->GetNode().ActiveInHierarchy());
  // The tutorial pile must not be filled again once the bus stop is bought, or each restart would
  // hand out another 1000.
  EXPECT_EQ(tutorialPile->Money(), 0);
  EXPECT_EQ(Wallet(), 1000 - kBusStopCost);

  SCOPED_TRACE("all bought, mid-interaction: again from \"Take visitors\", with new buses");
  WalkAway();
  // These zones belong to the park just rebuilt; BuildPark has replaced the tutorial pointer since
  // the first purchase.
  for (auto zone :
       {tutorial->_ticketWindowsControllerBuyingZone, tutorial->_firstAttractionBuyingZone}) {
    WalkTo(*zone->TriggerTransform());
    ASSERT_TRUE(RunUntil([&] { return Bought(zone); }, 10));
    WalkAway();
  }
  ASSERT_TRUE(RunUntil([&] { return stop->_queue->CustomersCount() >= 2; }, 10));
  WalkTo(stop->_queue->GetNode());
  ASSERT_TRUE(RunUntil([&] { return pointer->Text() == "Bring visitors to ticket window"; }, 5));
  // Stops the game with the visitors already in the player's crowd, between two steps of the
  // tutorial.
  Restart();
  BuildPark();
  Step(2);
  EXPECT_EQ(pointer->Text(), "Take visitors");
  EXPECT_TRUE(RunUntil([&] { return stop->_queue->CustomersCount() >= 1; }, 10));
  EXPECT_FALSE(StoredComplete());
}

TEST_F(TutorialTest, AnUncollectedPileIsToppedUpNotPaidAgain) {
  BuildPark();
  ASSERT_TRUE(RunUntil([&] { return tutorialPile->Money() == 1000; }, 1));
  // Two restarts in a row, reported as starts 2 and 3. Paying afresh each time would show 2000 and
  // then 3000.
  for (int start = 0; start < 2; ++start) {
    Restart();
    BuildPark();
    Step(2);
    EXPECT_EQ(tutorialPile->Money(), 1000) << "start " << start + 2;
    EXPECT_EQ(pointer->Text(), "Take money");
  }
  // A pile an earlier run left part-filled gets what it lacks.
  const std::string pileKey = tutorialPile->MoneyKey();
  Restart();
  // Written between the restart and the rebuild, so the new pile finds 600 and the tutorial has to
  // add 400.
  basalt::PrefsBackend::Get().SetInt(pileKey, 600);
  BuildPark();
  Step(2);
  EXPECT_EQ(tutorialPile->Money(), 1000);
}

TEST_F(TutorialTest, OnceCompleteItNeverRunsAgain) {
  // Set before the park is built, so the tutorial finds itself complete when it starts.
  basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
  BuildPark();
  Step(2);
  EXPECT_FALSE(tutorial->IsRunning());
  EXPECT_FALSE(pointer->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(borders->ActiveInHierarchy());
  EXPECT_FALSE(tutorialPile->GetNode().ActiveInHierarchy());
  EXPECT_EQ(tutorialPile->Money(), 0);
  EXPECT_TRUE(spawner->IsCycleRunning());  // the buses come on their own
  // A completion found in the save is not announced again.
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace park
