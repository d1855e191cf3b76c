#include "park/flow_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/queue_builder.h"
#include "park/upgrade_info.h"
#include "platform/core/node.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

using Type = CustomerQueue::InteractType;
// The engine caps a frame at 0.1 s of game time: the clock is stepped in such frames.
constexpr double kMeterFrame = 0.1;

// Three stations in a row as the park has them: a bus stop that only gives, a ticket building
// that takes and gives, a ride whose one queue is both.
class FlowMeterTest : public test::ZoneTestFixture {
 protected:
  void SetUp() override {
    ZoneTestFixture::SetUp();
    meter = &engine->CreateNode("FlowMeter").AddComponent<FlowMeter>();
    busQueue = &MakeQueue("BusStop", Type::ToCrowdGiving, 4);
    ticketIn = &MakeQueue("TicketIn", Type::FromCrowdTaking, 3);
    ticketOut = &MakeQueue("TicketOut", Type::ToInventoryGiving, 3);
    rideQueue = &MakeQueue("Ride", Type::FromInventoryTaking, 2);
    ticketBuilding = &engine->CreateNode("TicketWindows");
    meter->AddStation({.name = "BusStop",
                       .node = ph::Ref<ph::Node>(busQueue->GetNode()),
                       .exit = ph::Ref<CustomerQueue>(busQueue)});
    meter->AddStation({.name = "TicketWindows",
                       .node = ph::Ref<ph::Node>(ticketBuilding),
                       .entry = ph::Ref<CustomerQueue>(ticketIn),
                       .exit = ph::Ref<CustomerQueue>(ticketOut),
                       .relief = {&windows}});
    meter->AddStation({.name = "Ride",
                       .node = ph::Ref<ph::Node>(rideQueue->GetNode()),
                       .entry = ph::Ref<CustomerQueue>(rideQueue),
                       .exit = ph::Ref<CustomerQueue>(rideQueue)});
  }

  CustomerQueue& MakeQueue(const std::string& name, Type type, int slots) {
    ph::Node& node = engine->CreateNode(name);
    node.SetPosition({static_cast<float>(10 * ++queues), 0, 0});
    QueueLayout layout;
    layout.slotsPerLevel = {slots};
    layout.interactType = type;
    return BuildCustomerQueue(node, layout);
  }

  void Add(CustomerQueue& q, int n) {
    for (int i = 0; i < n; ++i) {
      ph::Node& node = engine->Instantiate(
          ph::Template{"Visitor" + std::to_string(++visitors), app::BuildVisitor},
          q.GetNode().Position());
      ASSERT_TRUE(q.TryAddCustomer(*node.GetComponent<Customer>(), false));
    }
  }
  void Take(CustomerQueue& q, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(q.TryGetCustomer());
  }
  // Runs the game clock on to `t` seconds.
  void RunTo(double t) {
    while (engine->GetClock().time < t - kMeterFrame / 2) engine->Step(kMeterFrame);
  }
  FlowFigures Of(int station) const { return meter->Figures(station); }

  FlowMeter* meter = nullptr;
  CustomerQueue* busQueue = nullptr;
  CustomerQueue* ticketIn = nullptr;
  CustomerQueue* ticketOut = nullptr;
  CustomerQueue* rideQueue = nullptr;
  ph::Node* ticketBuilding = nullptr;
  UpgradeInfo windows;
  int queues = 0;
  int visitors = 0;
};

constexpr double kClock = 0.11;  // a frame and a little rounding

TEST_F(FlowMeterTest, RatesAndFullEmptySecondsOfOneQueueOverTheLastMinute) {
  constexpr int ride = 2;
  RunTo(10);
  Add(*rideQueue, 2);  // full from 10 s
  RunTo(30);
  Take(*rideQueue, 1);  // neither from 30 s
  RunTo(40);
  Take(*rideQueue, 1);  // empty from 40 s
  RunTo(50);
  EXPECT_EQ(Of(ride).inPerMinute, 2);
  EXPECT_EQ(Of(ride).outPerMinute, 2);
  EXPECT_NEAR(Of(ride).fullSeconds, 20, kClock);
  EXPECT_NEAR(Of(ride).emptySeconds, 20, kClock);
  // A minute on from 15 s: the adds have left the window, and what it stood then with them.
  RunTo(75);
  EXPECT_EQ(Of(ride).inPerMinute, 0);
  EXPECT_EQ(Of(ride).outPerMinute, 2);
  EXPECT_NEAR(Of(ride).fullSeconds, 15, kClock);
  EXPECT_NEAR(Of(ride).emptySeconds, 35, kClock);
  EXPECT_NEAR(Of(ride).heldSeconds, Of(ride).fullSeconds, 1e-9);
  RunTo(120);
  EXPECT_EQ(Of(ride).outPerMinute, 0);
  EXPECT_NEAR(Of(ride).emptySeconds, 60, kClock);
}

TEST_F(FlowMeterTest, AStationWithTwoQueuesCountsInAtItsEntryAndOutAtItsExit) {
  constexpr int ticket = 1;
  Add(*ticketIn, 3);  // full from the start
  Add(*ticketOut, 2);
  RunTo(20);
  Take(*ticketOut, 2);
  Take(*ticketIn, 1);
  RunTo(30);
  const FlowFigures f = Of(ticket);
  EXPECT_EQ(f.inPerMinute, 3);
  EXPECT_EQ(f.outPerMinute, 2);
  // Full and empty are the entry's: the exit stood empty from 20 s, which is not counted.
  EXPECT_NEAR(f.fullSeconds, 20, kClock);
  EXPECT_NEAR(f.emptySeconds, 0, kClock);
  EXPECT_NEAR(f.heldSeconds, 20, kClock);
  // The bus stop has no entry: what comes in is what its buses bring, and it holds the park
  // back while its queue stands empty.
  Add(*busQueue, 4);
  Take(*busQueue, 4);
  const FlowFigures bus = Of(0);
  EXPECT_EQ(bus.inPerMinute, 4);
  EXPECT_EQ(bus.outPerMinute, 4);
  EXPECT_NEAR(bus.emptySeconds, 30, kClock);
  EXPECT_NEAR(bus.heldSeconds, 30, kClock);
  // Standing full, visitors wait on the park: that much of its empty time is made good.
  Add(*busQueue, 4);
  RunTo(50);
  EXPECT_NEAR(Of(0).fullSeconds, 20, kClock);
  EXPECT_NEAR(Of(0).heldSeconds, 10, kClock);
  RunTo(70);
  EXPECT_NEAR(Of(0).heldSeconds, 0, kClock);
}

TEST_F(FlowMeterTest, TheBottleneckIsTheOpenStationHeldBackLongest) {
  Add(*busQueue, 2);  // the bus stop never stands empty here
  EXPECT_EQ(meter->Bottleneck(), -1);
  Add(*ticketIn, 3);
  RunTo(4);
  // Held under five seconds is no bottleneck yet.
  EXPECT_EQ(meter->Bottleneck(), -1);
  RunTo(10);
  Add(*rideQueue, 2);
  RunTo(40);
  // Tickets full 40 s, the ride 30 s.
  EXPECT_EQ(meter->Bottleneck(), 1);
  EXPECT_EQ(meter->GetStation(1).relief, std::vector<UpgradeInfo*>{&windows});
  // A building switched off (not bought, or closed) is no station of the flow.
  ticketBuilding->SetActive(false);
  EXPECT_FALSE(meter->IsOpen(1));
  EXPECT_EQ(meter->Bottleneck(), 2);
  ticketBuilding->SetActive(true);
  Take(*ticketIn, 3);
  Take(*rideQueue, 2);
  Take(*busQueue, 2);
  // The ride was full until now, then for a minute nobody is; the empty bus stop takes over.
  RunTo(90);
  EXPECT_EQ(meter->Bottleneck(), 0);
  EXPECT_NEAR(Of(0).heldSeconds, 50, kClock);
}

TEST_F(FlowMeterTest, AQueueThatGoesFirstLeavesItsStationWithTheLastFigures) {
  Add(*busQueue, 1);
  Add(*rideQueue, 2);
  RunTo(10);
  engine->Destroy(rideQueue->GetNode());
  RunTo(20);
  // The building went with its queue: it is closed and nothing dangles.
  EXPECT_FALSE(meter->IsOpen(2));
  EXPECT_EQ(Of(2).inPerMinute, 2);
  EXPECT_EQ(meter->Bottleneck(), -1);
}

}  // namespace
}  // namespace park
