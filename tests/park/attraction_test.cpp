/*
 * Drives rides with simulated visitors and checks the order and timing of boarding, riding,
 * leaving and paying, the motion of the ride kinds, and the effects of building and upgrading.
 * MakeRide assembles a ride with seats, queue, money pile and exit; AddVisitor then puts a visitor
 * into that queue, and the ride runs by itself as frames are stepped. Subscriptions stamp the
 * moments a ride becomes ready, active and inactive, and tests compare those stamps within two
 * fine frames. The queue, pile, pivot and stamps belong to the ride made last, so MakeRide has to
 * come before AddVisitor.
 */
#include "park/attraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "park/customer.h"
#include "park/customer_queue.h"
#include "park/i_camera_controller.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/path_following_attraction.h"
#include "park/path_trolley.h"
#include "park/queue_builder.h"
#include "park/safety_belt.h"
#include "park/spinning_attraction.h"
#include "park/swinging_attraction.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/path/vertex_path.h"
#include "platform/render/particle_system.h"
#include "platform/tween/ease.h"
#include "zone_test_fixture.h"

#include <glm/gtx/string_cast.hpp>

namespace park {
namespace {

constexpr double kFine = 0.001;  // a small frame, so times and angles can be read closely

class AttractionTest : public test::ZoneTestFixture {
 protected:
  // A ride of kind T with `places` seats under a pivot, a queue of 8 slots (and a second
  // level of 4), a money pile and an exit point; `configure` sets the kind's own values
  // before it wakes.
  template <class T, class Configure>
  T& MakeRide(const std::string& name, int places, Configure configure) {
    // Opened before any node is made; otherwise the ride would wake at AddComponent, before its
    // queue, seats and exit are set.
    ph::Engine::BuildBatch batch(*engine);
    ph::Node& node = engine->CreateNode(name);
    ph::Node& pivot = node.CreateChild("Pivot");
    pivot.SetLocalPosition({0, 2, 0});
    std::vector<ph::Ref<ph::Node>> seats;
    for (int i = 0; i < places; ++i) {
      ph::Node& seat = pivot.CreateChild("Seat" + std::to_string(i));
      // Seats stand one unit apart from x = -1.5, so four of them run to 1.5 and centre on the
      // pivot.
      seat.SetLocalPosition({static_cast<float>(i) - 1.5f, 0, 0});
      seats.emplace_back(seat);
    }
    ph::Node& queueNode = node.CreateChild(name + "Queue");
    queueNode.SetLocalPosition({0, 0, -6});
    QueueLayout layout;
    // Level 0 gives 8 slots and level 1 adds 4, for 12 in all.
    layout.slotsPerLevel = {8, 4};
    queue = &BuildCustomerQueue(queueNode, layout);
    ph::Node& pileNode = node.CreateChild(name + "Pile");
    pileNode.SetLocalPosition({5, 0, 0});
    pile = &BuildMoneyPile(pileNode);
    ph::Node& exit = node.CreateChild("Exit");
    exit.SetLocalPosition({4, 0, 3});
    T& ride = node.AddComponent<T>();
    ride.SetQueue(ph::Ref<CustomerQueue>(*queue));
    ride.SetMoneyKeeper(ph::Ref<MoneyKeeper>(*pile));
    ride.SetPlaces(seats);
    ride.SetExitPoint(ph::Ref<ph::Node>(exit));
    configure(ride, pivot);
    batch.Add(node);
    pivotNode = &pivot;
    // Drops the handlers of an earlier ride, so that the stamps come from the newest one.
    subs.clear();
    subs.push_back(ride.OnReady().Subscribe([this] { readyAt = ph::Time::Now(); }));
    subs.push_back(ride.OnActive().Subscribe([this] {
      activeAt = ph::Time::Now();
      ++cycles;
    }));
    subs.push_back(ride.OnInactive().Subscribe([this] { inactiveAt = ph::Time::Now(); }));
    return ride;
  }

  Customer& AddVisitor() {
    ph::Node& node = engine->Instantiate(
        ph::Template{"Visitor" + std::to_string(++visitors), app::BuildVisitor}, {2, 0, -8});
    Customer& c = *node.GetComponent<Customer>();
    // The queue must have a free slot: a refused visitor fails the test here and not later as a
    // missing rider.
    EXPECT_TRUE(queue->TryAddCustomer(c, false));
    return c;
  }

  void RunFine(double seconds) { Run(seconds, kFine); }
  // Until `pred` holds or `limit` seconds have gone.
  template <class Pred>
  void RunUntil(Pred pred, double limit = 20) {
    // The condition is tested before each step, so no time passes if it already holds. Running out
    // of time is not reported; the caller has to check the state afterwards.
    for (double t = 0; t < limit && !pred(); t += kFine) engine->Step(kFine);
  }

  CustomerQueue* queue = nullptr;
  MoneyKeeper* pile = nullptr;
  ph::Node* pivotNode = nullptr;
  std::vector<ph::Subscription> subs;
  int visitors = 0;
  int cycles = 0;
  // -1 means the moment has not come yet, since the clock does not run below zero.
  double readyAt = -1, activeAt = -1, inactiveAt = -1;
};

TEST_F(AttractionTest, CycleShortensWithTheStoredDurationLevel) {
  auto& ride = MakeRide<Attraction>("Carousel", 1, [](Attraction&, ph::Node&) {});
  // The values follow 5 / (1 + 0.15 * level): level 1 gives 5 / 1.15 = 4.348 and level 5 gives 5 /
  // 1.75 = 2.857.
  const float expected[] = {5.000f, 4.348f, 3.846f, 3.448f, 3.125f, 2.857f, 2.857f};
  for (int level = 0; level <= 6; ++level) {
    // The key is the ride's node name plus a suffix. The level is changed under a living ride, so
    // the duration has to be worked out from the store on each call.
    basalt::PrefsBackend::Get().SetInt("Carousel_duration_level", level);
    // Above the highest level (5) the cycle stays at the shortest.
    EXPECT_NEAR(ride.ActiveCycleDuration(), expected[level], 0.0005f) << "level " << level;
  }
}

TEST_F(AttractionTest, BoardsTheLastAddedFirstStartsASecondAfterReadyAndTakesTheRestNextTime) {
  auto& ride = MakeRide<SpinningAttraction>("Spinner", 4, [](SpinningAttraction& r, ph::Node& p) {
    r.SetRotatePivot(ph::Ref<ph::Node>(p));
  });
  ph::Node& gate = engine->CreateNode("ParkExit");
  gate.SetPosition({30, 0, 0});
  hub->SetExitPoints({ph::Ref<ph::Node>(gate)});
  Step(2);
  std::vector<ph::Ref<Customer>> added;
  // Six visitors for four seats, so that two are left for a second ride.
  for (int i = 0; i < 6; ++i) added.emplace_back(AddVisitor());
  EXPECT_EQ(ride.CurrentState(), Attraction::State::AddingCustomers);

  std::vector<double> seatedAt;
  size_t seated = 0;
  // The condition doubles as a sampler: whenever the number of riders has grown since the last
  // frame it notes the time, which is therefore exact to one frame.
  RunUntil([&] {
    if (ride.Customers().size() > seated) {
      seated = ride.Customers().size();
      seatedAt.push_back(ph::Time::Now());
    }
    return ride.CurrentState() == Attraction::State::Active;
  });
  ASSERT_EQ(ride.Customers().size(), 4u);
  // The first boarded as it arrived; then, 0.1 s apart, always the one added last.
  const int order[] = {0, 5, 4, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ride.Customers()[i], added[order[i]]) << i;
  ASSERT_EQ(seatedAt.size(), 4u);
  // Starts at 2 because the first visitor boarded on arrival, outside the 0.1 s rhythm of the
  // others.
  for (int i = 2; i < 4; ++i) EXPECT_NEAR(seatedAt[i] - seatedAt[i - 1], 0.1, 2 * kFine);
  EXPECT_EQ(queue->CustomersCount(), 2);
  EXPECT_EQ(queue->Customers()[0], added[1]);
  EXPECT_NEAR(activeAt - readyAt, 1.0, 2 * kFine);
  EXPECT_NEAR(readyAt - seatedAt.back(), 0.1, 2 * kFine);
  EXPECT_EQ(ride.Customers()[0]->GetNode().Parent()->Name(), "Seat0");
  EXPECT_EQ(ride.Customers()[3]->GetNode().Parent()->Name(), "Seat3");

  // The spin ends the cycle: the riders get off one every 0.1 s while the two left board.
  RunUntil([&] { return ride.CurrentState() != Attraction::State::Active; });
  EXPECT_NEAR(inactiveAt - activeAt, 5.0, 2 * kFine);
  // Both hold at once: the old riders are still getting off while the ride already takes new ones
  // from the queue.
  EXPECT_TRUE(ride.IsRemovingCustomers());
  EXPECT_EQ(ride.CurrentState(), Attraction::State::AddingCustomers);
  std::vector<double> paidAt;
  int32_t lastPile = pile->Money();
  RunUntil(
      [&] {
        if (pile->Money() != lastPile) {
          // A rider pays 25 on getting off. Two paying in the same frame would show as 50 and
          // fail, so this also proves that they leave one by one.
          EXPECT_EQ(pile->Money() - lastPile, 25);
          lastPile = pile->Money();
          paidAt.push_back(ph::Time::Now());
        }
        return paidAt.size() == 4;
      },
      3);
  EXPECT_EQ(pile->Money(), 100);
  ASSERT_EQ(paidAt.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(paidAt[i] - paidAt[i - 1], 0.1, 2 * kFine);
  // The second ride waited for the last rider to be off.
  RunUntil([&] { return ride.CurrentState() == Attraction::State::Active; });
  EXPECT_EQ(ride.Customers().size(), 2u);
  EXPECT_EQ(cycles, 2);
  EXPECT_FALSE(ride.IsRemovingCustomers());
  // The first riders walk out of the park, each on its feet with its shadow.
  for (int i : order) {
    ASSERT_TRUE(added[i]) << i;
    // No parent means the rider was released from its seat and no longer turns with the pivot.
    EXPECT_EQ(added[i]->GetNode().Parent(), nullptr) << i;
    // The exit point is at x = 4 and the park gate at x = 30, so anything past 4.5 is already
    // heading for the gate.
    EXPECT_GT(added[i]->GetNode().Position().x, 4.5f) << i;  // past the exit point, on its way
  }
  ASSERT_EQ(ride.Customers().size(), 2u);
  // Again the one added last goes first: visitor 2 before visitor 1.
  EXPECT_EQ(ride.Customers()[0], added[2]);
}

TEST_F(AttractionTest, AVisitorArrivingDuringTheRideWaitsForItsEnd) {
  auto& ride = MakeRide<SpinningAttraction>("Spinner", 2, [](SpinningAttraction& r, ph::Node& p) {
    r.SetRotatePivot(ph::Ref<ph::Node>(p));
  });
  Step(2);
  AddVisitor();
  RunUntil([&] { return ride.CurrentState() == Attraction::State::Active; });
  EXPECT_EQ(ride.Customers().size(), 1u);
  AddVisitor();
  // One second into a cycle of five, so the newcomer has had time to board if the ride would let
  // it.
  RunFine(1.0);
  EXPECT_EQ(ride.CurrentState(), Attraction::State::Active);
  EXPECT_EQ(queue->CustomersCount(), 1);
  RunUntil([&] { return ride.CurrentState() != Attraction::State::Active; });
  EXPECT_EQ(ride.CurrentState(), Attraction::State::AddingCustomers);
}

// The pivot's local rotation as a quaternion, compared with the expected Euler angles; a
// quaternion and its negation are the same rotation.
void ExpectRotation(const ph::Node& node, const glm::vec3& euler, const std::string& what) {
  const glm::quat want = ph::EulerToQuat(euler);
  // The dot product is the cosine of half the angle between the two rotations, so the limit of
  // 0.9995 allows about 3.6 degrees. The spin tested below moves 0.36 degrees in a fine frame.
  const float dot = std::abs(glm::dot(node.LocalRotation(), want));
  EXPECT_GT(dot, 0.9995f) << what << ": got " << glm::to_string(node.LocalEulerAngles());
}

TEST_F(AttractionTest, EachMotionMovesItsPartOverTheCycle) {
  // Spinning: five turns about -y, linear, over 5 s; sampled through the turns.
  {
    auto& ride = MakeRide<SpinningAttraction>("Spin", 1, [](SpinningAttraction& r, ph::Node& p) {
      r.SetRotatePivot(ph::Ref<ph::Node>(p));
      r.SetRotateAxis({0, -7, 0});  // reduced to its sign
      r.SetTurnsCount(5);
    });
    Step(2);
    AddVisitor();
    RunUntil([&] { return ride.CurrentState() == Attraction::State::Active; });
    double done = 0;
    // Five turns in 5 s are 360 degrees a second. At 0.5 s the pivot is at -180, which looks the
    // same in both directions; -90 at 0.25 s is what tells them apart.
    for (double at : {0.25, 0.375, 0.5, 1.3, 2.6, 4.9}) {
      RunFine(at - done);
      done = at;
      const float expected = -1800.0f * static_cast<float>(at / 5.0);
      ExpectRotation(*pivotNode, {0, expected, 0}, "spin at " + std::to_string(at));
    }
    // Only 0.1 s of the cycle is left, so 0.2 s is enough; five whole turns then bring the pivot
    // back to zero.
    RunUntil([&] { return ride.CurrentState() != Attraction::State::Active; }, 0.2);
    EXPECT_NE(ride.CurrentState(), Attraction::State::Active);
    ExpectRotation(*pivotNode, {0, 0, 0}, "spin at the end");
  }
}

struct SwingCase {
  int loops;
  // A swing has four quarters, so three loops number them 0 to 11.
  int quarter;  // 0-based over the whole cycle
  ph::Ease ease;
  float from, to;
};

class SwingTest : public AttractionTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingTest, EachQuarterSwingHasItsEase) {
  const SwingCase c = GetParam();
  auto& ride = MakeRide<SwingingAttraction>("Boat", 1, [&](SwingingAttraction& r, ph::Node& p) {
    r.SetRotatePivot(ph::Ref<ph::Node>(p));
    r.SetLoops(c.loops);
    r.SetSwingAngle(60);
  });
  Step(2);
  AddVisitor();
  RunUntil([&] { return ride.CurrentState() == Attraction::State::Active; });
  // Length of a quarter in the 5 s cycle: 1.25 s for one loop, about 0.417 s for three. Quarter 3
  // of three loops is thus sampled at 0.417 * 3.3 = 1.375 s.
  const double step = 5.0 * 0.25 / c.loops;
  // 30 % into the quarter: the eases differ most there.
  RunFine(step * (c.quarter + 0.3));
  // From 0 to 60 degrees the eases give 1.6 (in), 39.4 (out) and 6.5 (in-out) at this point. The
  // closest two are 4.9 degrees apart, more than ExpectRotation lets pass, so a wrong ease is
  // caught.
  const float expected = c.from + (c.to - c.from) * ph::ApplyEase(c.ease, 0.3f);
  ExpectRotation(*pivotNode, {0, 0, expected}, "quarter " + std::to_string(c.quarter));
}

// Quarter 3 is the pair to compare: with one loop it ends the ride and slows down, with three it
// runs on into the next swing at full speed.
INSTANTIATE_TEST_SUITE_P(
    Swings, SwingTest,
    ::testing::Values(
        // One swing: in-out, in, out, in-out.
        SwingCase{1, 0, ph::Ease::InOutCubic, 0, 60}, SwingCase{1, 1, ph::Ease::InCubic, 60, 0},
        SwingCase{1, 2, ph::Ease::OutCubic, 0, -60}, SwingCase{1, 3, ph::Ease::InOutCubic, -60, 0},
        // Three swings: only the very first and the very last quarter start or stop gently.
        SwingCase{3, 3, ph::Ease::InCubic, -60, 0}, SwingCase{3, 4, ph::Ease::OutCubic, 0, 60},
        SwingCase{3, 11, ph::Ease::InOutCubic, -60, 0}));

TEST_F(AttractionTest, TrackRideRunsItsLapsFromEachTrolleysOffset) {
  // A closed square with sides of 10, so a quarter of the path is one side: 0.25 is (10, 0, 0) and
  // 0.5 is (10, 0, 10).
  auto track = std::make_shared<ph::VertexPath>(
      std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  std::vector<PathTrolley*> trolleys;
  auto& ride =
      MakeRide<PathFollowingAttraction>("Track", 1, [&](PathFollowingAttraction& r, ph::Node& p) {
        std::vector<ph::Ref<PathTrolley>> refs;
        for (float offset : {0.0f, 0.5f}) {
          auto& t = p.CreateChild("Trolley").AddComponent<PathTrolley>();
          t.SetPath(track);
          t.SetStartOffset(offset);
          refs.emplace_back(t);
          trolleys.push_back(&t);
        }
        r.SetPathTrolleys(refs);
        r.SetLoops(2);
        // Two laps in 4 s make a lap 2 s long.
        r.SetBaseActiveCycleDuration(4.0f);
      });
  Step(2);
  // Before any ride has run, the trolley already stands at its own offset.
  EXPECT_EQ(trolleys[1]->GetNode().Position(), glm::vec3(10, 0, 10));
  AddVisitor();
  RunUntil([&] { return ride.CurrentState() == Attraction::State::Active; });
  auto expectAt = [&](float lap, const char* what) {
    // The ease applies to each lap by itself. Half a lap gives 1 - cos(45 degrees) = 0.293, so the
    // trolley with offset 0 has gone 11.7 of 40 units and stands near (10, 0, 1.7).
    const float value = ph::ApplyEase(ph::Ease::InSine, lap);
    for (PathTrolley* t : trolleys) {
      const glm::vec3 want = track->GetPointAtTime(t->StartOffset() + value);
      // At half a lap a trolley covers about 0.022 units in a fine frame, so the tolerance is
      // roughly two frames of travel.
      EXPECT_LT(glm::distance(t->GetNode().Position(), want), 0.05f)
          << what << " offset " << t->StartOffset();
    }
  };
  RunFine(1.0);
  expectAt(0.5f, "lap 1 half");
  // 2.02 s in all: 0.02 s into the second lap, or 0.01 of it.
  RunFine(1.02);
  expectAt(0.01f, "lap 2 start");  // back at (nearly) the offsets
  RunFine(0.98);
  expectAt(0.5f, "lap 2 half");
  RunUntil([&] { return ride.CurrentState() != Attraction::State::Active; }, 2.2);
  EXPECT_NEAR(inactiveAt - activeAt, 4.0, 2 * kFine);
}

TEST_F(AttractionTest, TrolleyWrapsRoundTheLoopAndOneWithoutATrackStays) {
  auto track = std::make_shared<ph::VertexPath>(
      std::vector<glm::vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  auto& t = engine->CreateNode("Trolley").AddComponent<PathTrolley>();
  t.SetPath(track);
  t.SetStartOffset(0.5f);
  // 0.5 + 0.75 = 1.25 goes once round the loop and leaves 0.25, the first corner.
  t.UpdatePositionAtTime(0.75f);
  EXPECT_LT(glm::distance(t.GetNode().Position(), track->GetPointAtTime(0.25f)), 1e-4f);
  EXPECT_LT(glm::distance(t.GetNode().Position(), glm::vec3(10, 0, 0)), 1e-4f);
  auto& lost = engine->CreateNode("Lost").AddComponent<PathTrolley>();
  lost.GetNode().SetPosition({3, 1, 4});
  lost.UpdatePositionAtTime(0.3f);
  EXPECT_EQ(lost.GetNode().Position(), glm::vec3(3, 1, 4));
}

TEST_F(AttractionTest, ABeltClosedWhileOpeningCloseFromWhereItStands) {
  auto& belt = engine->CreateNode("Belt").AddComponent<SafetyBelt>();
  belt.Open();
  RunFine(0.3);
  // Between 30 and 95 degrees the belt is clearly under way, which the next step needs in order to
  // catch a jump.
  const float opening = belt.GetNode().LocalEulerAngles().z;
  EXPECT_GT(opening, 30.0f);
  EXPECT_LT(opening, 95.0f);
  belt.Close();
  RunFine(0.005);
  // Five milliseconds after the reversal the belt may have moved only a little; a closing motion
  // started from a fixed angle would leap away from `opening`.
  EXPECT_NEAR(belt.GetNode().LocalEulerAngles().z, opening, 3.0f);
  RunFine(0.9);
  EXPECT_NEAR(belt.GetNode().LocalEulerAngles().z, 0.0f, 0.01f);
  EXPECT_FALSE(belt.RotateAnim().IsActive());
}

TEST_F(AttractionTest, BuildsPieceByPieceAndAQueueUpgradeGrowsTheQueue) {
  auto& camera = engine->CreateNode("Camera").AddComponent<test::RecordingCamera>();
  hub->SetCameraController(ph::Ref<ICameraController>(camera));
  std::vector<ph::Node*> pieces;
  ph::ParticleSystem* particle = nullptr;
  auto& ride = MakeRide<Attraction>("Builder", 1, [&](Attraction& r, ph::Node& pivot) {
    std::vector<ph::Ref<ph::Node>> refs;
    for (int i = 0; i < 3; ++i) {
      ph::Node& piece = r.GetNode().CreateChild("Piece" + std::to_string(i));
      piece.SetLocalPosition({static_cast<float>(i), 0, 0});
      pieces.push_back(&piece);
      refs.emplace_back(piece);
    }
    // The pivot is the fourth part, which is why four puffs and four light haptics are expected
    // for three pieces.
    refs.emplace_back(pivot);
    r.SetAttractionParts(refs);
    particle = &r.GetNode().CreateChild("Dust").AddComponent<ph::ParticleSystem>();
    r.SetBuildParticle(ph::Ref<ph::ParticleSystem>(*particle));
  });
  ride.GetNode().SetPosition({10, 0, 10});
  Step(2);
  ride.StartBuildingAnim();
  ASSERT_FALSE(camera.focuses.empty());
  EXPECT_FLOAT_EQ(camera.focuses.back().Zoom, 2.0f);
  EXPECT_EQ(camera.focuses.back().TargetPos, glm::vec3(10, 0, 10));
  // The first piece shows at once, each next one 0.1 s later, each with a puff of dust.
  EXPECT_TRUE(pieces[0]->ActiveSelf());
  EXPECT_FALSE(pieces[1]->ActiveSelf());
  EXPECT_FALSE(pieces[2]->ActiveSelf());
  EXPECT_EQ(particle->PlayCount(), 1u);
  // Just past the second piece's turn at 0.1 s and well before the third's at 0.2 s.
  RunFine(0.105);
  EXPECT_TRUE(pieces[1]->ActiveSelf());
  EXPECT_FALSE(pieces[2]->ActiveSelf());
  // One particle system serves all the parts: it is moved to the part that appears and played
  // again there.
  EXPECT_EQ(particle->GetNode().Position(), pieces[1]->Position());
  // Now at 0.405 s, past the fourth part at 0.3 s, and late enough for the third piece to have
  // reached its full size.
  RunFine(0.3);
  EXPECT_TRUE(pieces[2]->ActiveSelf());
  EXPECT_EQ(particle->PlayCount(), 4u);
  EXPECT_FLOAT_EQ(pieces[2]->LocalScale().x, 1.0f);
  EXPECT_EQ(HapticCount(ph::HapticKind::LightImpact), 4u);

  // A queue upgrade raises the queue's level at once and shows the queue.
  EXPECT_EQ(queue->CurrentLvl(), 0);
  ride.QueueUpgrade().SetLevel(1);
  EXPECT_EQ(queue->CurrentLvl(), 1);
  EXPECT_EQ(queue->MaxPointsCount(), 12);
  EXPECT_FLOAT_EQ(camera.focuses.back().Zoom, 0.85f);
  EXPECT_EQ(camera.focuses.back().TargetPos, queue->GetNode().Position());
  // The highest level comes from the two entries in slotsPerLevel, counted from 0; the duration's
  // 5 is the level where the cycle stops getting shorter.
  EXPECT_EQ(ride.QueueUpgrade().MaxLevel(), 1);
  EXPECT_EQ(ride.DurationUpgrade().MaxLevel(), 5);
}

}  // namespace
}  // namespace park
