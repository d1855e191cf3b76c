#include "park/customer_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "park/crowd.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/inventory.h"
#include "park/queue_builder.h"
#include "park/queue_slot_marks.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/core/node.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/counter_view.h"
#include "ui/ui_manager.h"
#include "visitor_probe.h"
#include "zone_test_fixture.h"

namespace park {
namespace {

using Type = CustomerQueue::InteractType;
constexpr double kTick = 0.1;
// Inside level 0's zone of a queue built at the origin; far from everything.
constexpr glm::vec3 kInQueueZone{0, 0, 1.2f};
constexpr glm::vec3 kFarFromQueue{50, 0, 50};

class CustomerQueueTest : public test::ZoneTestFixture {
 protected:
  void SetUp() override {
    ZoneTestFixture::SetUp();
    // Counters are screen labels; a bare one with its count text is enough here.
    auto& ui = engine->CreateNode("UI").AddComponent<ui::UIManager>();
    ui.SetViewsContainer(ph::Ref<ph::Node>(engine->CreateNode("Views")));
    ui.SetCounterViewTemplate(ph::Template{"Counter", [](ph::Node& root) {
                                             root.AddComponent<ph::ui::RectTransform>();
                                             auto& view = root.AddComponent<ui::CounterView>();
                                             ph::Node& label = root.CreateChild("Count");
                                             label.AddComponent<ph::ui::RectTransform>();
                                             auto& text = label.AddComponent<ph::ui::Text>();
                                             view.SetCountDisplay(ph::Ref<ph::ui::Text>(text));
                                           }});
    hub->SetUI(ph::Ref<ui::UIManager>(ui));
    MakePlayer(kFarFromQueue);
  }

  CustomerQueue& MakeQueue(Type type, std::vector<int> slotsPerLevel, int lvl = 0) {
    ph::Node& node = engine->CreateNode("Queue" + std::to_string(++queues));
    QueueLayout layout;
    layout.slotsPerLevel = std::move(slotsPerLevel);
    layout.interactType = type;
    CustomerQueue& queue = BuildCustomerQueue(node, layout);
    queue.SetLvl(lvl);
    return queue;
  }

  Customer& MakeVisitor(const glm::vec3& at = {3, 0, -3}) {
    ph::Node& node = engine->Instantiate(
        ph::Template{"Visitor" + std::to_string(++visitors), app::BuildVisitor}, at);
    return *node.GetComponent<Customer>();
  }

  // Follow points (crowd) and stack points (inventory) on the player; point i at place(i).
  template <class Group, class Place>
  Group& AddGroup(const std::string& pointName, int capacity, Place place) {
    ph::Node& p = player->GetNode();
    std::vector<ph::Ref<ph::Node>> points;
    for (int i = 0; i < capacity; ++i) {
      ph::Node& pt = p.CreateChild(pointName + std::to_string(i));
      pt.SetLocalPosition(place(static_cast<float>(i)));
      points.emplace_back(pt);
    }
    auto& group = p.AddComponent<Group>();
    group.SetPoints(std::move(points));
    return group;
  }
  Crowd& GiveCrowd(int capacity, int members) {
    auto& crowd = AddGroup<Crowd>("Follow", capacity,
                                  [](float i) { return glm::vec3(0, 0, -1.0f - 0.6f * i); });
    crowd.SetCounterViewPoint(ph::Ref<ph::Node>(player->GetNode().CreateChild("CrowdCounter")));
    for (int i = 0; i < members; ++i) crowd.TryAddCustomer(MakeVisitor());
    return crowd;
  }
  Inventory& GiveStack(int capacity, int carried) {
    auto& stack = AddGroup<Inventory>("Stack", capacity,
                                      [](float i) { return glm::vec3(0, 1.2f + 0.35f * i, 0.5f); });
    stack.SetCounterPoint(ph::Ref<ph::Node>(player->GetNode().CreateChild("StackCounter")));
    for (int i = 0; i < carried; ++i) stack.TryAddCustomer(MakeVisitor());
    return stack;
  }

  static std::string CounterText(const CustomerQueue& q) {
    auto* view = dynamic_cast<const ui::CounterView*>(q.GetCounterView());
    return view && view->CountDisplay() ? view->CountDisplay()->GetText() : "<no counter>";
  }
  void Tick(int n = 1) { Step(n, kTick); }

  int queues = 0;
  int visitors = 0;
};

TEST_F(CustomerQueueTest, LevelsJoinTheirSlotsAndSetLvlClamps) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {4, 3, 2}, 1);
  Step(1);
  EXPECT_EQ(queue.MaxPointsCount(), 7);
  EXPECT_EQ(CounterText(queue), "0/7");
  EXPECT_EQ(queue.SlotAt(4), queue.Levels()[1].Points[0].Get());

  int changed = 0;
  auto token = queue.OnCustomersCountChanged().Subscribe([&] { ++changed; });
  const std::vector<std::tuple<int, int, int>> table = {
      // asked, level, capacity
      {99, 2, 9},
      {-5, 0, 4},
      {2, 2, 9},
  };
  for (auto [asked, lvl, capacity] : table) {
    changed = 0;
    queue.SetLvl(asked);
    EXPECT_EQ(queue.CurrentLvl(), lvl) << asked;
    EXPECT_EQ(queue.MaxPointsCount(), capacity) << asked;
    EXPECT_EQ(changed, 1) << asked;
    EXPECT_EQ(CounterText(queue), "0/" + std::to_string(capacity));
    // The zone grows along z with the level; only the current level's outline shows.
    const ph::Node* pivot = queue.GetNode().FindChild("TriggerPivot");
    EXPECT_FLOAT_EQ(pivot->LocalScale().z, static_cast<float>(lvl + 1));
    for (int l = 0; l <= queue.MaxLvl(); ++l)
      EXPECT_EQ(queue.Levels()[l].Border->ActiveSelf(), l == lvl) << asked << " level " << l;
  }
  // The outline pops in: flat at first, full height after 0.3 s.
  ph::Node& border = *queue.Levels()[2].Border;
  EXPECT_FLOAT_EQ(border.LocalScale().y, 0.0f);
  Run(0.35);
  EXPECT_FLOAT_EQ(border.LocalScale().y, 1.0f);
}

// The marks read as the count does: a slot is marked taken (T) from the moment a visitor is
// counted for it, while it is still on its way, and free (F) again once it is taken out;
// slots of levels not bought show no mark (-).
TEST_F(CustomerQueueTest, SlotMarksShowTheSlotsTheCountHoldsEvenBeforeTheVisitorsArrive) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {2, 2});
  auto marks = [&] {
    std::string out;
    for (const LevelInfo& level : queue.Levels())
      for (const auto& point : level.Points) {
        const ph::Node* mark = point->FindChild("Mark");
        const auto* look = mark ? mark->GetComponent<ph::MeshRenderer>() : nullptr;
        if (!look) return std::string("<no mark>");
        if (!mark->ActiveInHierarchy())
          out += '-';
        else if (look->SharedMaterial() == QueueSlotMarks::TakenMaterial())
          out += 'T';
        else
          out += look->SharedMaterial() == QueueSlotMarks::FreeMaterial() ? 'F' : '?';
      }
    return out;
  };
  Step(1);
  EXPECT_EQ(marks(), "FF--");

  Customer& walker = MakeVisitor({0, 0, 25});
  ASSERT_TRUE(queue.TryAddCustomer(walker, true));
  EXPECT_EQ(marks(), "TF--") << "taken as the visitor sets off";
  Tick(5);
  EXPECT_GT(glm::distance(walker.GetNode().Position(), queue.SlotAt(0)->Position()), 5.0f);
  EXPECT_EQ(marks(), "TF--") << "and while it walks";

  queue.SetLvl(1);
  EXPECT_EQ(marks(), "TFFF");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.TryAddCustomer(MakeVisitor(), false));
  EXPECT_EQ(marks(), "TTTT");
  ASSERT_TRUE(queue.TryGetCustomer());
  EXPECT_EQ(marks(), "TTTF");
  queue.SetLvl(0);  // the three stay, counted, on the slots level 0 keeps
  EXPECT_EQ(marks(), "TT--");
}

TEST_F(CustomerQueueTest, LastInFirstOutAndFullRefuses) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {3});
  Step(1);
  std::vector<std::string> events;
  auto a = queue.OnAddCustomer().Subscribe([&] { events.push_back("add"); });
  auto r = queue.OnRemoveCustomer().Subscribe([&] { events.push_back("remove"); });
  auto c = queue.OnCustomersCountChanged().Subscribe(
      [&] { events.push_back("count " + std::to_string(queue.CustomersCount())); });

  Customer& first = MakeVisitor();
  Customer& second = MakeVisitor();
  Customer& third = MakeVisitor();
  EXPECT_TRUE(queue.TryAddCustomer(first, true));
  EXPECT_TRUE(queue.TryAddCustomer(second, true));
  EXPECT_TRUE(queue.TryAddCustomer(third, true));
  EXPECT_TRUE(queue.IsFull());
  Customer& fourth = MakeVisitor({9, 0, 9});
  EXPECT_FALSE(queue.TryAddCustomer(fourth, true));
  EXPECT_EQ(CounterText(queue), "3/3");
  Run(5);
  const glm::vec3 slot0 = queue.SlotAt(0)->Position();
  EXPECT_NEAR(glm::distance(first.GetNode().Position(), slot0), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(fourth.GetNode().Position(), glm::vec3(9, 0, 9)), 0.0f, 1e-3f);

  EXPECT_EQ(queue.TryGetCustomer().Get(), &third);
  EXPECT_EQ(queue.TryGetCustomer().Get(), &second);
  EXPECT_EQ(CounterText(queue), "1/3");
  Run(1);
  EXPECT_NEAR(glm::distance(first.GetNode().Position(), slot0), 0.0f, 1e-3f);
  EXPECT_EQ(queue.TryGetCustomer().Get(), &first);
  EXPECT_FALSE(queue.TryGetCustomer());
  EXPECT_EQ(events, (std::vector<std::string>{"add", "count 1", "add", "count 2", "add", "count 3",
                                              "remove", "count 2", "remove", "count 1", "remove",
                                              "count 0"}));
}

TEST_F(CustomerQueueTest, LoweringTheLevelLeavesVisitorsStandingAndTheQueueFull) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {2, 2}, 1);
  Step(1);
  std::vector<Customer*> standing;
  for (int i = 0; i < 4; ++i) {
    standing.push_back(&MakeVisitor());
    ASSERT_TRUE(queue.TryAddCustomer(*standing.back(), true));
  }
  Run(4);
  const glm::vec3 last = standing[3]->GetNode().Position();
  queue.SetLvl(0);
  EXPECT_EQ(queue.MaxPointsCount(), 2);
  EXPECT_TRUE(queue.IsFull());
  EXPECT_EQ(CounterText(queue), "4/2");
  EXPECT_FALSE(queue.TryAddCustomer(MakeVisitor(), true));
  Run(1);
  EXPECT_NEAR(glm::distance(standing[3]->GetNode().Position(), last), 0.0f, 1e-4f);
  queue.TryGetCustomer();
  queue.TryGetCustomer();
  EXPECT_TRUE(queue.IsFull());
  queue.TryGetCustomer();
  EXPECT_FALSE(queue.IsFull());
}

TEST_F(CustomerQueueTest, TheZoneReachesTheSlotsOfTheCurrentLevel) {
  GiveCrowd(5, 3);
  CustomerQueue& queue = MakeQueue(Type::FromCrowdTaking, {4, 4, 4});
  Step(1, kTick);
  // Beside the last slot of level 2, well beyond level 0's four.
  MovePlayer({0, 0, 9.5f});
  Tick(2);
  EXPECT_FALSE(queue.IsInteracting());
  queue.SetLvl(2);
  Tick();
  EXPECT_TRUE(queue.IsInteracting());
  queue.SetLvl(0);
  Tick();
  EXPECT_FALSE(queue.IsInteracting());
}

TEST_F(CustomerQueueTest, WalkingInPassesTheEntryPathAndTurnsLikeTheSlot) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {2});
  ph::Node& gate = engine->CreateNode("Gate");
  gate.SetPosition({-4, 0, 0});
  queue.SetExtraEntryPath({ph::Ref<ph::Node>(gate)});
  Step(1);
  Customer& visitor = MakeVisitor({-4, 0, -4});
  ASSERT_TRUE(queue.TryAddCustomer(visitor, true));
  // At 3 units a second the gate is 4 units away: there after about 1.33 s.
  Run(1.2);
  EXPECT_LT(visitor.GetNode().Position().x, -3.0f);
  Run(3);
  ph::Node& slot = *queue.SlotAt(0);
  EXPECT_NEAR(glm::distance(visitor.GetNode().Position(), slot.Position()), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(visitor.GetNode().Rotation(), slot.Rotation())), 1.0f, 1e-3f);
}

TEST_F(CustomerQueueTest, JumpingInLandsOnTheSlotAnimatedAgain) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {2});
  Step(1);
  Customer& visitor = MakeVisitor({2, 1.5f, 2});
  Step(1);
  visitor.ChangeStateToActiveRagdoll();
  const auto& parts = visitor.RagdollController()->AllParts();
  ASSERT_TRUE(std::any_of(parts.begin(), parts.end(), [](auto& p) { return p->Active(); }));
  ASSERT_TRUE(queue.TryAddCustomer(visitor, false));
  Run(0.2);
  EXPECT_GT(visitor.GetNode().Position().y, 1.0f);  // up in the air
  Run(0.3);
  ph::Node& slot = *queue.SlotAt(0);
  EXPECT_NEAR(glm::distance(visitor.GetNode().Position(), slot.Position()), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(visitor.GetNode().Rotation(), slot.Rotation())), 1.0f, 1e-3f);
  // Limp no more: every limb is kinematic again.
  ASSERT_FALSE(visitor.RagdollController()->AllParts().empty());
  for (auto& part : visitor.RagdollController()->AllParts()) EXPECT_FALSE(part->Active());
}

// The landing of the jump in is what wakes a limp visitor; one taken while still in the air
// must be woken by the taking, or whoever walks it next drags a ragdoll.
TEST_F(CustomerQueueTest, AVisitorTakenBeforeItsJumpLandedIsAwakeAndStaysWhereTheTakerPutsIt) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {2});
  Step(1);
  Customer& visitor = MakeVisitor({2, 1.5f, 2});
  Step(1);
  visitor.ChangeStateToActiveRagdoll();
  ASSERT_TRUE(queue.TryAddCustomer(visitor, false));
  Run(0.2);
  ASSERT_GT(visitor.GetNode().Position().y, 1.0f);  // still in the air
  ASSERT_EQ(queue.TryGetCustomer().Get(), &visitor);

  for (auto& part : visitor.RagdollController()->AllParts()) EXPECT_FALSE(part->Active());
  EXPECT_TRUE(test::AnimatorEnabledOf(visitor.GetNode()));
  // The jump is over: a walk the taker starts is not undone by a landing on the old slot.
  const glm::vec3 target{6, 0, 6};
  visitor.Moving()->GoTo(target);
  Run(4.0);
  EXPECT_NEAR(glm::distance(visitor.GetNode().Position(), target), 0.0f, 1e-3f);
  EXPECT_TRUE(test::AnimatorEnabledOf(visitor.GetNode()));
}

TEST_F(CustomerQueueTest, TakingFromTheCrowdMovesOneEveryTenthAndWaitsWhileFull) {
  Crowd& crowd = GiveCrowd(10, 5);
  CustomerQueue& queue = MakeQueue(Type::FromCrowdTaking, {2});
  Step(1, kTick);
  MovePlayer(kInQueueZone);
  Tick();  // he enters in this step's physics
  EXPECT_TRUE(queue.IsInteracting());
  EXPECT_EQ(queue.CustomersCount(), 0);
  Tick();
  EXPECT_EQ(queue.CustomersCount(), 1);
  EXPECT_EQ(crowd.Count(), 4);
  Tick();
  EXPECT_EQ(queue.CustomersCount(), 2);
  Tick(5);
  // Full: he waits in the zone.
  EXPECT_EQ(queue.CustomersCount(), 2);
  EXPECT_EQ(crowd.Count(), 3);
  EXPECT_TRUE(queue.IsInteracting());
  EXPECT_EQ(HapticCount(ph::HapticKind::LightImpact), 2u);

  // The owner takes one: the next visitor follows in the very next frame, however short.
  ASSERT_TRUE(queue.TryGetCustomer());
  Step(1, 0.01);
  EXPECT_EQ(queue.CustomersCount(), 2);
  EXPECT_EQ(crowd.Count(), 2);

  // Leaving stops it.
  MovePlayer(kFarFromQueue);
  Tick();
  EXPECT_FALSE(queue.IsInteracting());
  queue.TryGetCustomer();
  Tick(3);
  EXPECT_EQ(crowd.Count(), 2);
}

// His side ends the hand-over (nothing to give, no room): the queue is not interacting, but
// while he stays in the zone it starts afresh, 0.1 s after he can go on (say he picked visitors
// up in a zone overlapping this one), without stepping out. Once he has left, nothing moves.
class CustomerQueueResumeTest : public CustomerQueueTest,
                                public ::testing::WithParamInterface<Type> {};

TEST_P(CustomerQueueResumeTest, AnEndedHandOverStartsAgainWhileHeStaysInTheZone) {
  const Type type = GetParam();
  const bool giving = type == Type::ToCrowdGiving || type == Type::ToInventoryGiving;
  const bool crowd = type == Type::FromCrowdTaking || type == Type::ToCrowdGiving;
  CustomerQueue& queue = MakeQueue(type, {6});
  if (giving)
    for (int i = 0; i < 4; ++i) queue.TryAddCustomer(MakeVisitor(), true);
  // Taking: he brings one, then has nothing; giving: he has room for one, then none.
  CustomerGroup& group = crowd ? static_cast<CustomerGroup&>(GiveCrowd(2, 1))
                               : static_cast<CustomerGroup&>(GiveStack(2, 1));
  // What lets him go on: one more visitor to give, or room for one more.
  auto goOn = [&] {
    if (giving) {
      ASSERT_TRUE(group.TryGetCustomer());
    } else {
      ASSERT_TRUE(group.TryAddCustomer(MakeVisitor()));
    }
  };
  const int moved = giving ? -1 : 1;
  Step(1, kTick);
  MovePlayer(kInQueueZone);
  Tick(4);
  const int settled = queue.CustomersCount();
  EXPECT_EQ(settled, giving ? 3 : 1);
  EXPECT_FALSE(queue.IsInteracting());

  goOn();
  Step(1, 0.01);
  EXPECT_TRUE(queue.IsInteracting());
  EXPECT_EQ(queue.CustomersCount(), settled);
  Tick();
  EXPECT_EQ(queue.CustomersCount(), settled + moved);
  Tick(2);
  EXPECT_EQ(queue.CustomersCount(), settled + moved);
  EXPECT_FALSE(queue.IsInteracting());

  MovePlayer(kFarFromQueue);
  Tick();
  goOn();
  Tick(3);
  EXPECT_EQ(queue.CustomersCount(), settled + moved);
  EXPECT_FALSE(queue.IsInteracting());
}

INSTANTIATE_TEST_SUITE_P(EveryType, CustomerQueueResumeTest,
                         ::testing::Values(Type::FromCrowdTaking, Type::FromInventoryTaking,
                                           Type::ToCrowdGiving, Type::ToInventoryGiving));

TEST_F(CustomerQueueTest, GivingToAFullCrowdEndsAfterTheFirstWait) {
  Crowd& crowd = GiveCrowd(2, 2);
  CustomerQueue& queue = MakeQueue(Type::ToCrowdGiving, {4});
  Step(1, kTick);
  queue.TryAddCustomer(MakeVisitor(), true);
  MovePlayer(kInQueueZone);
  Tick();
  EXPECT_TRUE(queue.IsInteracting());
  Tick();
  EXPECT_FALSE(queue.IsInteracting());
  EXPECT_EQ(queue.CustomersCount(), 1);
  EXPECT_EQ(crowd.Count(), 2);
  EXPECT_TRUE(haptics->Calls().empty());
}

TEST_F(CustomerQueueTest, GivingWaitsOnAnEmptyQueueAndHandsOverLastInFirst) {
  Crowd& crowd = GiveCrowd(5, 0);
  CustomerQueue& queue = MakeQueue(Type::ToCrowdGiving, {4});
  Step(1, kTick);
  MovePlayer(kInQueueZone);
  Tick(4);
  EXPECT_TRUE(queue.IsInteracting());
  EXPECT_TRUE(crowd.IsEmpty());
  // The owner brings two; they come out the reverse way, the next frame and 0.1 s later.
  Customer& first = MakeVisitor();
  Customer& second = MakeVisitor();
  queue.TryAddCustomer(first, true);
  queue.TryAddCustomer(second, true);
  Tick();
  ASSERT_EQ(crowd.Count(), 1);
  EXPECT_EQ(crowd.Customers()[0].Get(), &second);
  Tick();
  ASSERT_EQ(crowd.Count(), 2);
  EXPECT_EQ(crowd.Customers()[1].Get(), &first);
  EXPECT_TRUE(queue.IsInteracting());
}

TEST_F(CustomerQueueTest, CarriedStackJumpsInDetachedAndGivingFillsTheStack) {
  Inventory& stack = GiveStack(3, 2);
  CustomerQueue& taking = MakeQueue(Type::FromInventoryTaking, {4});
  Step(1, kTick);
  MovePlayer(kInQueueZone);
  Tick(3);
  ASSERT_EQ(taking.CustomersCount(), 2);
  EXPECT_TRUE(taking.IsInteracting());
  Tick();
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_FALSE(taking.IsInteracting());
  for (auto& c : taking.Customers()) EXPECT_EQ(c->GetNode().Parent(), nullptr);
  Tick(5);
  EXPECT_NEAR(
      glm::distance(taking.Customers()[1]->GetNode().Position(), taking.SlotAt(1)->Position()),
      0.0f, 1e-3f);

  // A giving queue fills the stack up to its three points and then lets him go.
  MovePlayer(kFarFromQueue);
  Tick();
  taking.GetNode().SetActive(false);
  CustomerQueue& giving = MakeQueue(Type::ToInventoryGiving, {6});
  for (int i = 0; i < 5; ++i) giving.TryAddCustomer(MakeVisitor(), true);
  Tick();
  MovePlayer(kInQueueZone);
  Tick(6);
  EXPECT_TRUE(stack.IsFull());
  EXPECT_EQ(giving.CustomersCount(), 2);
  EXPECT_FALSE(giving.IsInteracting());
}

// A player destroyed while he stands in the zone reports no exit: the routine's next pass
// ends the interaction itself, for every type.
TEST_F(CustomerQueueTest, APlayerGoneBeforeThePassEndsTheInteraction) {
  for (Type type : {Type::FromCrowdTaking, Type::FromInventoryTaking, Type::ToCrowdGiving,
                    Type::ToInventoryGiving}) {
    CustomerQueue& queue = MakeQueue(type, {4});
    queue.TryAddCustomer(MakeVisitor(), true);  // something to give, room to take
    ph::Node& node = engine->CreateNode("Gone" + std::to_string(queues));
    auto& gone = node.AddComponent<player::Player>();
    Step(1, kTick);
    queue.StartInteract(gone);
    ASSERT_TRUE(queue.IsInteracting());
    engine->Destroy(node);
    Step(1, 0.01);  // destroyed at the end of this frame, before the first pass
    Tick(2);
    EXPECT_FALSE(queue.IsInteracting()) << static_cast<int>(type);
    EXPECT_EQ(queue.CustomersCount(), 1) << static_cast<int>(type);
  }
}

TEST_F(CustomerQueueTest, NonInteractableQueueIgnoresThePlayer) {
  Crowd& crowd = GiveCrowd(5, 3);
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {4});
  Step(1, kTick);
  MovePlayer(kInQueueZone);
  Tick(5);
  EXPECT_FALSE(queue.IsInteracting());
  EXPECT_EQ(crowd.Count(), 3);
  EXPECT_EQ(queue.CustomersCount(), 0);
}

TEST_F(CustomerQueueTest, CounterFollowsTheQueueOnAndOff) {
  CustomerQueue& queue = MakeQueue(Type::NonInteractable, {4});
  Step(1);
  auto* view = dynamic_cast<ui::CounterView*>(queue.GetCounterView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Target(), queue.GetNode().FindChild("CounterPoint"));
  EXPECT_TRUE(view->GetNode().ActiveInHierarchy());
  queue.GetNode().SetActive(false);
  EXPECT_FALSE(view->GetNode().ActiveSelf());
  queue.GetNode().SetActive(true);
  EXPECT_TRUE(view->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace park
