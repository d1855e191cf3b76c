#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "park/ticket_building_builder.h"
#include "park/ticket_window.h"
#include "park/ticket_windows_controller.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"
#include "visitor_probe.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

class TicketWindowsTest : public test::ZoneTestFixture {
 protected:
  void SetUp() override {
    ZoneTestFixture::SetUp();
    app::RegisterVisitorTemplate(*engine);
  }

  // The building with its window level stored before it is made, as a restart would find it.
  TicketWindowsController& MakeBuilding(int windows, int windowLevel, std::vector<int> giving = {4},
                                        std::vector<int> taking = {6}) {
    TicketBuildingLayout layout;
    layout.windows = windows;
    layout.givingQueue.slotsPerLevel = std::move(giving);
    layout.takingQueue.slotsPerLevel = std::move(taking);
    ph::Node& node = engine->CreateNode("Tickets");
    // The key is the building's name: set it before the building reads it.
    PrefsSet("Tickets_ticket_windows_level", windowLevel);
    return BuildTicketBuilding(node, layout);
  }
  static void PrefsSet(const std::string& key, int value);

  Customer& MakeVisitor(const glm::vec3& at = {-8, 0, -8}) {
    ph::Node& node = engine->Instantiate(*engine->FindTemplate(app::kVisitorTemplateName), at);
    return *node.GetComponent<Customer>();
  }
  static bool Dressed(const Customer& c) {
    for (const auto& piece : c.Clothes())
      if (!piece || !piece->GetNode().ActiveSelf()) return false;
    return !c.Clothes().empty();
  }
  static bool AtSpot(const Customer& c, const TicketWindow& w) {
    return glm::distance(c.GetNode().Position(), w.EntryPoints().back()->Position()) < 1e-3f;
  }
  static std::vector<bool> OpenLooks(const TicketWindowsController& tickets) {
    std::vector<bool> open;
    for (const auto& w : tickets._ticketWindows)
      open.push_back(w->_whenEnabledObj[0]->ActiveSelf() && !w->_whenDisabledObj[0]->ActiveSelf());
    return open;
  }
};

void TicketWindowsTest::PrefsSet(const std::string& key, int value) {
  basalt::PrefsBackend::Get().SetInt(key, value);
}

TEST_F(TicketWindowsTest, TheStoredLevelOpensWindowsFromTheFirstAndABoughtLevelOpensTheNext) {
  struct Case {
    int windows, level;
    std::vector<bool> open;
  };
  const std::vector<Case> table = {
      {3, 0, {true, false, false}},
      {5, 2, {true, true, true, false, false}},
      {3, 7, {true, true, true}},  // a stored level beyond the windows opens them all
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::to_string(c.windows) + " windows, level " + std::to_string(c.level));
    TearDown();
    SetUp();
    TicketWindowsController& tickets = MakeBuilding(c.windows, c.level);
    Step(1);
    EXPECT_EQ(OpenLooks(tickets), c.open);
    EXPECT_EQ(tickets.AvailableTicketWindows().size(),
              static_cast<size_t>(std::count(c.open.begin(), c.open.end(), true)));
    EXPECT_EQ(tickets.TicketWindowsUpgrade().MaxLevel(), c.windows - 1);
  }
  // Buying a level opens the next window at once.
  TearDown();
  SetUp();
  TicketWindowsController& fresh = MakeBuilding(3, 0);
  Step(1);
  fresh.TicketWindowsUpgrade().SetLevel(1);
  EXPECT_EQ(OpenLooks(fresh), (std::vector<bool>{true, true, false}));
}

// The window walks its visitor to the service spot, serves it 2 s, dresses it (0.5 s fade)
// and sends it into the giving queue, where it stands in its clothes.
TEST_F(TicketWindowsTest, AServedVisitorComesOutInItsClothesAndWalksIntoTheGivingQueue) {
  TicketWindowsController& tickets = MakeBuilding(3, 0);
  Step(1);
  Customer& visitor = MakeVisitor();
  ASSERT_TRUE(tickets._takingQueue->TryAddCustomer(visitor, true));
  TicketWindow& window = *tickets._ticketWindows[0];
  // Taken at once: the window was free.
  EXPECT_EQ(tickets._takingQueue->CustomersCount(), 0);
  EXPECT_TRUE(window.IsActive());

  double arrived = -1;
  for (int i = 0; i < 60 * 20 && arrived < 0; ++i) {
    Step(1);
    if (AtSpot(visitor, window)) arrived = engine->GetClock().time;
  }
  ASSERT_GT(arrived, 0) << "never reached the service spot";
  Run(1.9);
  EXPECT_FALSE(Dressed(visitor));
  Run(0.2);
  EXPECT_TRUE(Dressed(visitor));
  EXPECT_FALSE(window.IsActive());
  EXPECT_EQ(tickets._givingQueue->CustomersCount(), 1);
  Run(8);
  EXPECT_NEAR(
      glm::distance(visitor.GetNode().Position(), tickets._givingQueue->SlotAt(0)->Position()),
      0.0f, 1e-3f);
  EXPECT_TRUE(test::AnimatorEnabledOf(visitor.GetNode()));
}

// A limp visitor jumped into the taking queue is taken by a window in the same call, before
// its jump lands: it must still walk to the window on its feet.
TEST_F(TicketWindowsTest, AVisitorThatJumpedInWalksToTheWindowAwake) {
  TicketWindowsController& tickets = MakeBuilding(1, 0);
  Step(1);
  Customer& visitor = MakeVisitor({-5, 1.5f, 0});
  Step(1);
  visitor.ChangeStateToActiveRagdoll();
  ASSERT_TRUE(tickets._takingQueue->TryAddCustomer(visitor, false));
  EXPECT_TRUE(tickets._ticketWindows[0]->IsActive());
  Run(0.5);
  EXPECT_TRUE(test::AnimatorEnabledOf(visitor.GetNode()));
  for (auto& part : visitor.RagdollController()->AllParts()) EXPECT_FALSE(part->Active());
  Run(10);
  EXPECT_EQ(tickets._givingQueue->CustomersCount(), 1);
}

// Waiting visitors are dispatched to the free windows in order, each taking the visitor
// added last; and no window starts while the giving queue lacks room for everyone in service.
TEST_F(TicketWindowsTest, DispatchGoesInWindowOrderLastAddedFirstAndOnlyWithRoomInTheGivingQueue) {
  // A giving queue of 2 that is full: the two visitors wait in the taking queue.
  TicketWindowsController& tickets = MakeBuilding(3, 2, {2, 4});
  Step(1);
  CustomerQueue& giving = *tickets._givingQueue;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(giving.TryAddCustomer(MakeVisitor({8, 0, 0}), true));
  Customer& first = MakeVisitor();
  Customer& last = MakeVisitor();
  ASSERT_TRUE(tickets._takingQueue->TryAddCustomer(first, true));
  ASSERT_TRUE(tickets._takingQueue->TryAddCustomer(last, true));
  EXPECT_EQ(tickets._takingQueue->CustomersCount(), 2);
  for (auto& w : tickets._ticketWindows) EXPECT_FALSE(w->IsActive());

  // Room for four more: windows 0 and 1 take one each, the last added to window 0.
  giving.SetLvl(1);
  EXPECT_EQ(tickets._takingQueue->CustomersCount(), 0);
  EXPECT_TRUE(tickets._ticketWindows[0]->IsActive());
  EXPECT_TRUE(tickets._ticketWindows[1]->IsActive());
  EXPECT_FALSE(tickets._ticketWindows[2]->IsActive());
  bool lastAtWindow0 = false, firstAtWindow1 = false;
  for (int i = 0; i < 60 * 8; ++i) {
    Step(1);
    lastAtWindow0 |= AtSpot(last, *tickets._ticketWindows[0]);
    firstAtWindow1 |= AtSpot(first, *tickets._ticketWindows[1]);
  }
  EXPECT_TRUE(lastAtWindow0);
  EXPECT_TRUE(firstAtWindow1);
}

TEST_F(TicketWindowsTest, AGivingQueueWithoutRoomHoldsBackServiceAndKeepsTheWindowBusy) {
  struct Case {
    const char* name;
    int capacity, waiting;  // giving queue
    int addedToTaking;
    int startedAtOnce;  // services begun as visitors arrive
  };
  // Capacity 4 holding 3: one service, the second visitor waits in the taking queue.
  // Capacity 1, empty: one service; nobody else may start while it runs.
  const std::vector<Case> table = {{"4 holding 3", 4, 3, 2, 1}, {"1, empty", 1, 0, 2, 1}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TicketWindowsController& tickets = MakeBuilding(3, 2, {c.capacity});
    Step(1);
    CustomerQueue& giving = *tickets._givingQueue;
    CustomerQueue& taking = *tickets._takingQueue;
    for (int i = 0; i < c.waiting; ++i)
      ASSERT_TRUE(giving.TryAddCustomer(MakeVisitor({8, 0, 0}), true));
    for (int i = 0; i < c.addedToTaking; ++i)
      ASSERT_TRUE(taking.TryAddCustomer(MakeVisitor(), true));
    EXPECT_EQ(taking.CustomersCount(), c.addedToTaking - c.startedAtOnce);

    // The one served fills the last slot; the next still waits.
    Run(12);
    EXPECT_EQ(giving.CustomersCount(), c.capacity);
    EXPECT_EQ(taking.CustomersCount(), c.addedToTaking - c.startedAtOnce);
    // The player takes one from the giving queue: the next service starts at once.
    ASSERT_TRUE(giving.TryGetCustomer());
    EXPECT_EQ(taking.CustomersCount(), c.addedToTaking - c.startedAtOnce - 1);
  }

  // A visitor served while its slot was taken from under it waits at the window, which stays
  // busy until a slot frees.
  TearDown();
  SetUp();
  TicketWindowsController& tickets = MakeBuilding(1, 0, {1});
  Step(1);
  Customer& served = MakeVisitor();
  ASSERT_TRUE(tickets._takingQueue->TryAddCustomer(served, true));
  Run(1);
  Customer& other = MakeVisitor({8, 0, 0});
  ASSERT_TRUE(tickets._givingQueue->TryAddCustomer(other, true));
  Run(12);
  EXPECT_TRUE(Dressed(served));
  EXPECT_TRUE(tickets._ticketWindows[0]->IsActive());
  EXPECT_TRUE(AtSpot(served, *tickets._ticketWindows[0]));
  ASSERT_EQ(tickets._givingQueue->TryGetCustomer().Get(), &other);
  Step(1);
  EXPECT_FALSE(tickets._ticketWindows[0]->IsActive());
  EXPECT_EQ(tickets._givingQueue->Customers().back().Get(), &served);
}

}  // namespace
}  // namespace park
