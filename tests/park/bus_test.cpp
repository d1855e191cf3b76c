#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "framework/data/data_manager.h"
#include "park/bus.h"
#include "park/bus_builder.h"
#include "park/bus_spawner.h"
#include "park/bus_stop.h"
#include "park/bus_stop_builder.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "platform/core/node.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

// A straight road along z: spawn at -10, stops at 0 (and 20), exit at 40. At speed 10 a bus
// reaches the first stop 1 s after it is made.
class BusTest : public test::ZoneTestFixture {
 protected:
  void SetUp() override {
    ZoneTestFixture::SetUp();
    busesMade.clear();
    app::RegisterVisitorTemplate(*engine);
    RegisterBusTemplate(*engine);
    // Count every bus as it is made and remember when.
    engine->RegisterTemplate(ph::Template{std::string(kBusTemplateName), [this](ph::Node& root) {
                                            BuildBus(root);
                                            busesMade.push_back(engine->GetClock().time);
                                          }});
  }

  BusStop& MakeStop(const std::string& name, float z, std::vector<int> slots = {4, 4}) {
    ph::Node& node = engine->CreateNode(name);
    node.SetPosition({0, 0, z});
    BusStopLayout layout;
    layout.queue.slotsPerLevel = std::move(slots);
    return BuildBusStop(node, layout);
  }

  BusSpawner& MakeSpawner(std::vector<BusStop*> stops) {
    ph::Engine::BuildBatch batch(*engine);
    ph::Node& spawn = engine->CreateNode("Spawn");
    spawn.SetPosition({0, 0, -10});
    ph::Node& exit = engine->CreateNode("Exit");
    exit.SetPosition({0, 0, 40});
    ph::Node& node = engine->CreateNode("Spawner");
    auto& spawner = node.AddComponent<BusSpawner>();
    for (BusStop* s : stops) spawner._busStops.emplace_back(s);
    spawner._busSpawnPoint = ph::Ref<ph::Node>(spawn);
    spawner._busExitPoint = ph::Ref<ph::Node>(exit);
    spawner._busSpeed = 10.0f;
    batch.Add(node);
    return spawner;
  }

  static void CompleteTutorial() {
    basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
  }
  size_t BusesAlive() const { return engine->FindComponents<Bus>().size(); }

  std::vector<double> busesMade;
};

TEST_F(BusTest, NoBusBeforeTheTutorialUntilAPassIsForced) {
  BusStop& stop = MakeStop("Stop", 0);
  BusSpawner& spawner = MakeSpawner({&stop});
  Run(15);
  EXPECT_TRUE(busesMade.empty());
  EXPECT_FALSE(spawner.IsCycleRunning());

  spawner.ForceSpawnBuses();
  EXPECT_EQ(busesMade.size(), 1u);
  // Drives 1 s to the stop; two visitors get off at arrival and 0.5 s later; gone at the exit.
  Run(0.95);
  EXPECT_EQ(stop._queue->CustomersCount(), 0);
  Run(0.1);
  EXPECT_EQ(stop._queue->CustomersCount(), 1);
  Run(0.5);
  EXPECT_EQ(stop._queue->CustomersCount(), 2);
  EXPECT_EQ(BusesAlive(), 1u);
  // A stand of 1 s, then 40 units to the exit.
  Run(4.6);
  EXPECT_EQ(BusesAlive(), 0u);
  Run(20);
  EXPECT_EQ(busesMade.size(), 1u);  // a forced pass is one pass, not the cycle
}

TEST_F(BusTest, TheCycleSendsBusCountBusesTwoStandsApartEveryPeriodAndLevelsCountAtOnce) {
  struct Case {
    const char* name;
    int level;           // bus level at the start
    int raiseTo;         // bus level bought 1 s into the pass (-1: none)
    size_t busesInPass;  // buses of the first pass
  };
  const std::vector<Case> table = {
      {"level 0", 0, -1, 1},
      {"level 3", 3, -1, 4},
      // Bought while the pass runs: the next bus of the stop already counts with it.
      {"raised during a pass", 1, 3, 4},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CompleteTutorial();
    // Room for every visitor of four buses.
    BusStop& stop = MakeStop("Stop", 0, {10});
    stop.BusesUpgrade().SetLevel(c.level);
    MakeSpawner({&stop});
    Run(1.0);
    if (c.raiseTo >= 0) stop.BusesUpgrade().SetLevel(c.raiseTo);
    Run(8.5);
    ASSERT_EQ(busesMade.size(), c.busesInPass);
    for (size_t i = 1; i < busesMade.size(); ++i)
      EXPECT_NEAR(busesMade[i] - busesMade[i - 1], 2.0, 0.02) << i;
    // The next pass comes 10 s after the first began.
    Run(1.0);
    EXPECT_EQ(busesMade.size(), c.busesInPass + 1);
    EXPECT_NEAR(busesMade[c.busesInPass] - busesMade[0], 10.0, 0.02);
  }
}

TEST_F(BusTest, AFullQueueStopsVisitorsAtEveryStage) {
  CompleteTutorial();
  struct Case {
    const char* name;
    int waiting;  // visitors already in the stop's queue of 3
    int busLevel;
    int madeByBuses;
    size_t buses;
  };
  const std::vector<Case> table = {
      // One free slot, two visitors a bus: the first gets off, the second is never made.
      {"one free slot", 2, 0, 1, 1},
      // Tested before the stop's first bus: a full queue gets no bus at all.
      {"full before the pass", 3, 3, 0, 0},
      // Filled by the first bus: the second still comes, drives on, lets nobody off.
      {"filled during the pass", 1, 1, 2, 2},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CompleteTutorial();
    BusStop& stop = MakeStop("Stop", 0, {3});
    stop.BusesUpgrade().SetLevel(c.busLevel);
    for (int i = 0; i < c.waiting; ++i) {
      ph::Node& v =
          engine->Instantiate(*engine->FindTemplate(app::kVisitorTemplateName), {3, 0, 0});
      ASSERT_TRUE(stop._queue->TryAddCustomer(*v.GetComponent<Customer>(), true));
    }
    MakeSpawner({&stop});
    Run(9.0);
    EXPECT_EQ(busesMade.size(), c.buses);
    EXPECT_EQ(stop._queue->CustomersCount(), c.waiting + c.madeByBuses);
    EXPECT_EQ(engine->FindComponents<Customer>().size(),
              static_cast<size_t>(c.waiting + c.madeByBuses));
  }
}

// A visitor steps off at the side of the bus that faces the slot it is counted on, so its walk
// there is the bus's half width shorter than from the bus's middle.
TEST_F(BusTest, VisitorsStepOffOnTheQueuesSideOfTheBus) {
  CompleteTutorial();
  BusStop& stop = MakeStop("Stop", 0, {4});
  MakeSpawner({&stop});
  auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0, v.z); };
  int seen = 0;
  for (int frame = 0; frame < 60 * 9 && seen < 2; ++frame) {
    const int before = stop._queue->CustomersCount();
    const std::vector<Bus*> buses = engine->FindComponents<Bus>();
    const glm::vec3 slot = flat(stop._queue->SlotAt(before)->Position());
    const glm::vec3 bus = buses.empty() ? glm::vec3(0) : flat(buses[0]->GetNode().Position());
    Step(1);
    if (stop._queue->CustomersCount() == before) continue;
    ASSERT_EQ(buses.size(), 1u);
    const Customer& visitor = *stop._queue->Customers().back();
    const glm::vec3 at = flat(visitor.GetNode().Position());
    const float fromMiddle = glm::distance(bus, slot);
    EXPECT_NEAR(glm::distance(at, bus), std::min(BusStop::kDoorReach, fromMiddle), 0.15f);
    EXPECT_NEAR(glm::distance(at, slot), fromMiddle - std::min(BusStop::kDoorReach, fromMiddle),
                0.15f);
    ++seen;
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(BusTest, AllBusesOfTheFirstStopGoBeforeAnyOfTheSecondAndAnInactiveStopGetsNone) {
  CompleteTutorial();
  BusStop& first = MakeStop("FirstStop", 0, {10});
  BusStop& second = MakeStop("SecondStop", 20, {10});
  BusStop& closed = MakeStop("ClosedStop", 30, {10});
  first.BusesUpgrade().SetLevel(1);
  second.BusesUpgrade().SetLevel(1);
  closed.GetNode().SetActive(false);
  MakeSpawner({&first, &closed, &second});
  // The first stop's two buses leave at 0 and 2 s and arrive a second later.
  Run(1.7);
  EXPECT_EQ(first._queue->CustomersCount(), 2);
  EXPECT_EQ(busesMade.size(), 1u);
  Run(2.8);
  EXPECT_EQ(first._queue->CustomersCount(), 4);
  EXPECT_EQ(second._queue->CustomersCount(), 0);
  EXPECT_EQ(busesMade.size(), 3u);  // the third, at 4 s, is the second stop's first
  // The second stop's buses leave at 4 and 6 s and need 3 s to get there.
  Run(5.3);
  EXPECT_EQ(busesMade.size(), 4u);
  EXPECT_EQ(second._queue->CustomersCount(), 4);
  EXPECT_EQ(closed._queue->CustomersCount(), 0);
}

}  // namespace
}  // namespace park
