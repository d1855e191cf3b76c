// A visitor's limbs stay on their joints whatever its body goes through: limp and animated
// in turns (several times in one frame too), carried on a moving point and taken off it in
// mid-flight, its bodies leaving the physics world and coming back. Checked every fixed step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "hub_test_fixture.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/inventory.h"
#include "park/level_manager.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/core/node.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace park {
namespace {

// How far a limb's root may stray from where its joint holds it on the parent body: the
// joints give under a limb's weight and a hard jerk, well short of a detached limb (a leg is
// 0.8 m).
constexpr float kJointReach = 0.15f;

class RagdollJointTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    StartPark();
    carrier = &engine->CreateNode("Carrier");
    carrier->SetPosition({0, 2, 0});
    // A stack of two on the carrier, as the player holds one.
    std::vector<ph::Ref<ph::Node>> points;
    for (int i = 0; i < 2; ++i) {
      ph::Node& point = carrier->CreateChild("StackPoint" + std::to_string(i));
      point.SetLocalPosition({0, 0.3f * static_cast<float>(i), 0});
      points.emplace_back(point);
    }
    stack = &carrier->AddComponent<Inventory>();
    stack->SetPoints(std::move(points));
    stack->SetPositionOffset({0.65f, 0, 0});
  }

  struct Limb {
    ph::Node* node;
    ph::Node* parent;
    glm::vec3 restInParent;  // the limb's root in its parent's space, at rest
  };

  Customer& MakeVisitor() {
    ph::Node& node = engine->Instantiate(ph::Template{"Visitor", app::BuildVisitor}, {0, 0, 0});
    Customer& c = *node.GetComponent<Customer>();
    engine->Step(dt);
    for (const auto& part : c.RagdollController()->AllParts()) {
      auto* joint = part->GetNode().GetComponent<ph::PhysicsJoint>();
      if (!joint || !joint->ConnectedBody()) continue;
      ph::Node& parent = joint->ConnectedBody()->GetNode();
      limbs.push_back(
          {&part->GetNode(), &parent, parent.InverseTransformPoint(part->GetNode().Position())});
    }
    return c;
  }

  // The largest distance of a limb's root from where its joint holds it.
  float WorstStray() const {
    float worst = 0;
    for (const Limb& l : limbs)
      worst = std::max(worst,
                       glm::distance(l.node->Position(), l.parent->TransformPoint(l.restInParent)));
    return worst;
  }

  // One fixed step per frame, checked after each.
  void StepChecked(int frames, const std::string& what) {
    for (int i = 0; i < frames; ++i) {
      engine->Step(dt);
      const float stray = WorstStray();
      ASSERT_LT(stray, kJointReach) << what << ", frame " << i;
    }
  }

  const double dt = 0.02;
  ph::Node* carrier = nullptr;
  Inventory* stack = nullptr;
  std::vector<Limb> limbs;
};

// What may happen to a visitor in a frame.
enum class Op {
  Limp,
  Animate,
  LimpAndAnimate,
  AnimateAndLimp,
  OnCarrier,
  OffCarrier,
  Fling,
  HopOnStack,
  HopOffStack,
  Wait  // a frame of nothing
};

void Apply(Op op, Customer& c, ph::Node& carrier, Inventory& stack) {
  ph::Node& node = c.GetNode();
  switch (op) {
    case Op::Limp:
      c.ChangeStateToActiveRagdoll();
      break;
    case Op::Animate:
      c.ChangeStateToActiveAI();
      break;
    case Op::LimpAndAnimate:
      c.ChangeStateToActiveRagdoll();
      c.ChangeStateToActiveAI();
      break;
    case Op::AnimateAndLimp:
      c.ChangeStateToActiveAI();
      c.ChangeStateToActiveRagdoll();
      break;
    case Op::OnCarrier:
      // As the stack takes a visitor: limp, on its point, laid across.
      c.ChangeStateToActiveRagdoll();
      node.SetParent(&carrier, true);
      node.SetLocalPosition({0.3f, 0, 0});
      node.SetLocalEulerAngles({-90, 0, 90});
      break;
    case Op::OffCarrier:
      // Taken off in mid-flight and set upright at its queue slot.
      node.SetParent(nullptr, true);
      node.SetPosition(node.Position() + glm::vec3(3, 0, 1));
      node.SetEulerAngles({0, 45, 0});
      break;
    case Op::Fling:
      carrier.SetPosition(carrier.Position() + glm::vec3(-1.5f, 0.2f, 0.8f));
      carrier.SetEulerAngles(carrier.EulerAngles() + glm::vec3(0, 35, 0));
      break;
    case Op::HopOnStack:
      // Put on the stack from well away: the 0.4 s hop up flies at tens of metres a second.
      if (!stack.IsEmpty()) break;
      if (!node.Parent()) node.SetPosition(carrier.Position() + glm::vec3(12, -2, 5));
      stack.TryAddCustomer(c);
      break;
    case Op::Wait:
      break;
    case Op::HopOffStack:
      // Taken off the top and hopped, still limp, to a queue's slot.
      if (stack.TryGetCustomer() && c.Moving())
        c.Moving()->JumpTo(carrier.Position() + glm::vec3(-4, -2, 3));
      break;
  }
}

TEST_F(RagdollJointTest, LimbsStayJointedThroughEveryScriptedChange) {
  struct Case {
    const char* name;
    std::vector<Op> ops;  // one a frame, then a second of settling
  };
  const std::vector<Case> cases = {
      {"carried and taken off mid-flight",
       {Op::OnCarrier, Op::Fling, Op::Fling, Op::OffCarrier, Op::Animate}},
      {"limp and animated in one frame", {Op::LimpAndAnimate, Op::Limp, Op::LimpAndAnimate}},
      {"animated and limp in one frame", {Op::Limp, Op::AnimateAndLimp, Op::Fling}},
      {"out of the world and back while carried",
       {Op::OnCarrier, Op::Animate, Op::Fling, Op::Limp, Op::Fling, Op::OffCarrier}},
      {"hopped onto the stack from afar and off again",
       {Op::HopOnStack, Op::Wait, Op::Wait, Op::Wait, Op::Fling, Op::HopOffStack}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    limbs.clear();
    Customer& c = MakeVisitor();
    ASSERT_GE(limbs.size(), 5u);
    for (Op op : k.ops) {
      Apply(op, c, *carrier, *stack);
      StepChecked(1, k.name);
      if (HasFatalFailure()) return;
    }
    StepChecked(50, k.name);
    if (HasFatalFailure()) return;
    engine->Destroy(c.GetNode());
    engine->Step(dt);
  }
}

TEST_F(RagdollJointTest, LimbsStayJointedThroughRandomChanges) {
  Customer& c = MakeVisitor();
  std::mt19937 random(14);
  std::uniform_int_distribution<int> pick(0, 8), hold(0, 8);
  for (int change = 0; change < 300; ++change) {
    const Op op = static_cast<Op>(pick(random));
    Apply(op, c, *carrier, *stack);
    StepChecked(hold(random) + 1, "change " + std::to_string(change));
    if (HasFatalFailure()) return;
  }
}

// A rider on a track ride's car, which faces along each piece of track in turn: at each
// corner of the track it turns at once, and the seat, behind the car's middle, is kicked
// sideways. The rider's limp arms and head take those kicks without flailing in the body's
// space, and still trail when the car sets off.
TEST_F(RagdollJointTest, RidersLimbsTakeTheCarsKicksWithoutFlailing) {
  ph::Node& car = engine->CreateNode("Car");
  car.SetPosition({0, 1, 0});
  ph::Node& seat = car.CreateChild("Seat");
  seat.SetLocalPosition({0, 0, -0.6f});
  Customer& c = MakeVisitor();
  c.ChangeStateToActiveRagdoll();
  c.RagdollController()->DisableLegs();
  c.RagdollController()->SetLegsSeatPos();
  c.GetNode().SetParent(&seat, false);
  c.GetNode().SetLocalPosition({0, 0, 0});
  c.GetNode().SetLocalEulerAngles({0, 0, 0});

  const double frame = 1.0 / 60;  // frames come at 60 Hz, physics steps at 50 Hz
  std::vector<std::vector<glm::vec3>> ends(limbs.size());
  std::vector<float> jerks;
  float furthest = 0;  // of a hand or the head from where it hung before setting off
  std::vector<glm::vec3> rest;
  auto look = [&](bool measure) {
    for (size_t i = 0; i < limbs.size(); ++i) {
      const glm::vec3 end =
          limbs[i].parent->InverseTransformPoint(limbs[i].node->TransformPoint({0, -0.3f, 0}));
      if (!rest.empty()) furthest = std::max(furthest, glm::distance(end, rest[i]));
      auto& e = ends[i];
      e.push_back(end);
      if (e.size() > 3) e.erase(e.begin());
      if (measure && e.size() == 3) jerks.push_back(glm::length(e[2] - 2.0f * e[1] + e[0]));
    }
  };
  // Hanging still on the seat, then set off straight at 3 m/s.
  for (int i = 0; i < 120; ++i) {
    engine->Step(frame);
    look(false);
  }
  for (const auto& e : ends) rest.push_back(e.back());
  for (int i = 0; i < 30; ++i) {
    car.SetPosition(car.Position() + glm::vec3(0, 0, 3 * frame));
    engine->Step(frame);
    look(false);
  }
  EXPECT_GT(furthest, 0.2f) << "the arms and head trail as the car sets off";

  // Round and round a twelve-sided track of 2.6 m radius at 4 m/s.
  const int sides = 12;
  const float radius = 2.6f, speed = 4.0f;
  const float side = 2 * radius * std::sin(glm::pi<float>() / sides);
  auto corner = [&](int k) {
    const float a = glm::two_pi<float>() * static_cast<float>(k % sides) / sides;
    return glm::vec3(radius * std::cos(a), 1, radius * std::sin(a));
  };
  float along = 0;
  for (int i = 0; i < 360; ++i) {
    along += speed * static_cast<float>(frame);
    const int k = static_cast<int>(along / side);
    const glm::vec3 a = corner(k), b = corner(k + 1);
    car.SetPosition(glm::mix(a, b, along / side - static_cast<float>(k)));
    car.SetRotation(glm::quatLookAtLH(glm::normalize(b - a), glm::vec3(0, 1, 0)));
    engine->Step(frame);
    look(i >= 60);
  }
  ASSERT_FALSE(jerks.empty());
  std::sort(jerks.begin(), jerks.end());
  const float p95 = jerks[jerks.size() * 95 / 100];
  // Thrown by every corner's kick at once, the hands and head jumped about in the body's
  // space: a p95 second difference of 0.21 m from frame to frame (0.02 m taking each kick
  // over 0.2 s).
  EXPECT_LT(p95, 0.05f) << "p50 " << jerks[jerks.size() / 2];
}

}  // namespace
}  // namespace park
