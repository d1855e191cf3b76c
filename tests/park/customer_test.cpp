#include "park/customer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/visitor_template.h"
#include "hub_test_fixture.h"
#include "park/customer_moving.h"
#include "park/customer_moving_ai.h"
#include "park/level_manager.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween_manager.h"
#include "ui/shadow.h"
#include "visitor_probe.h"

namespace park {
namespace {

// The hub (for the exit route) over the data service it starts with, and real physics.
class CustomerTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    hub = &StartPark();
  }

  Customer& MakeVisitor(const glm::vec3& at = {0, 0, 0}) {
    ph::Node& node = engine->Instantiate(
        ph::Template{"Visitor" + std::to_string(++visitors), app::BuildVisitor}, at);
    return *node.GetComponent<Customer>();
  }

  struct PartState {
    bool active, kinematic, colliderOn;
  };
  static PartState StateOf(const ph::Ref<RagdollPart>& part) {
    return {part->Active(), part->GetRigidbody()->IsKinematic(), part->GetCollider()->Enabled()};
  }
  static void ExpectGroup(const RagdollController::Parts& parts, bool simulated, const char* what) {
    ASSERT_FALSE(parts.empty()) << what;
    for (const auto& part : parts) {
      const PartState s = StateOf(part);
      EXPECT_EQ(s.active, simulated) << what << " " << part->GetNode().Name();
      EXPECT_EQ(s.kinematic, !simulated) << what << " " << part->GetNode().Name();
      EXPECT_EQ(s.colliderOn, simulated) << what << " " << part->GetNode().Name();
    }
  }

  LevelManager* hub = nullptr;
  int visitors = 0;
};

TEST_F(CustomerTest, TemplateWiresEveryPartAndStartsAnimated) {
  Customer& c = MakeVisitor();
  ASSERT_NE(c.RagdollController(), nullptr);
  ASSERT_NE(c.Moving(), nullptr);
  ASSERT_NE(c.Shadow(), nullptr);
  const RagdollController& rc = *c.RagdollController();
  // Each group draws from the whole set, and together they are the whole set.
  EXPECT_EQ(rc.AllParts().size(), rc.ArmParts().size() + rc.LegParts().size() +
                                      rc.HeadParts().size() + rc.BodyParts().size());
  for (const auto* group : {&rc.ArmParts(), &rc.LegParts(), &rc.HeadParts(), &rc.BodyParts()})
    for (const auto& part : *group)
      EXPECT_NE(std::find(rc.AllParts().begin(), rc.AllParts().end(), part), rc.AllParts().end());
  for (const auto& clothing : c.Clothes()) EXPECT_FALSE(clothing->GetNode().ActiveSelf());
  Step(1);
  ExpectGroup(rc.AllParts(), false, "after start");
  EXPECT_TRUE(test::AnimatorEnabledOf(c.GetNode()));
}

TEST_F(CustomerTest, VisitorsShareTheirMeshesSoACrowdBatchesAndFarOnesDrawCoarser) {
  Customer& a = MakeVisitor();
  Customer& b = MakeVisitor({2, 0, 0});
  const auto ra = a.GetNode().GetComponentsInChildren<ph::MeshRenderer>(true);
  const auto rb = b.GetNode().GetComponentsInChildren<ph::MeshRenderer>(true);
  ASSERT_EQ(ra.size(), rb.size());
  ASSERT_GE(ra.size(), 12u);
  size_t fine = 0, coarse = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    const ph::Mesh& mesh = *ra[i]->GetMesh();
    EXPECT_EQ(&mesh, rb[i]->GetMesh().get()) << ra[i]->GetNode().Name();
    fine += mesh.Data().TriangleCount();
    // Seen from the far side of the park every part is a handful of pixels.
    const ph::Mesh& far = mesh.ForScreenSize(8);
    coarse += far.Data().TriangleCount();
    // Each part of a stand-in has a material of its own (a two-tone one takes a second); a
    // stand-in of nothing is drawn with the part it hangs on.
    if (far.SubmeshCount() > 0) EXPECT_GE(far.SubmeshCount(), mesh.SubmeshCount()) << mesh.Name();
    EXPECT_LE(far.SubmeshCount(), ra[i]->SharedMaterials().size()) << mesh.Name();
  }
  // Budgets of the whole figure, clothes included, close up and small on screen: llvmpipe
  // draws about 200k triangles in a 60 fps frame, and a park holds hundreds of visitors.
  EXPECT_LE(fine, 1200u);
  EXPECT_LE(coarse, 450u);

  // Seen smaller still, the body is one instance: every part of it but the clothes.
  const auto* figure = a.GetNode().GetComponentInChildren<ph::FigureRenderer>();
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->Shape(), nullptr);
  const ph::Mesh* whole = figure->Shape()->ForScreenSize(1);
  ASSERT_NE(whole, nullptr);
  size_t body = 0;
  for (const ph::MeshRenderer* r : ra)
    if (std::find_if(a.Clothes().begin(), a.Clothes().end(),
                     [r](const auto& c) { return c.Get() == r; }) == a.Clothes().end())
      body += r->GetMesh()->ForScreenSize(0).Data().TriangleCount();
  EXPECT_EQ(whole->Data().TriangleCount(), body);
}

TEST_F(CustomerTest, RagdollLimpsAroundAKinematicBodyAndAiTakesEveryPartBack) {
  Customer& c = MakeVisitor();
  Step(1);
  const RagdollController& rc = *c.RagdollController();
  c.ChangeStateToActiveRagdoll();
  ExpectGroup(rc.ArmParts(), true, "ragdoll arms");
  ExpectGroup(rc.LegParts(), true, "ragdoll legs");
  ExpectGroup(rc.HeadParts(), true, "ragdoll head");
  ExpectGroup(rc.BodyParts(), false, "ragdoll body");
  EXPECT_FALSE(test::AnimatorEnabledOf(c.GetNode()));

  // Every body takes part while any limb swings, the kinematic anchor too.
  for (const auto& part : rc.AllParts()) EXPECT_TRUE(part->GetRigidbody()->Enabled());

  c.ChangeStateToActiveAI();
  ExpectGroup(rc.AllParts(), false, "back to AI");
  EXPECT_TRUE(test::AnimatorEnabledOf(c.GetNode()));
  // An animated visitor costs the physics nothing.
  Step(1);
  for (const auto& part : rc.AllParts()) EXPECT_FALSE(part->GetRigidbody()->IsInWorld());
}

TEST_F(CustomerTest, VisitorMadeLimpBeforeItsFirstFrameStaysLimp) {
  Customer& c = MakeVisitor();
  c.ChangeStateToActiveRagdoll();
  Step(1);
  ExpectGroup(c.RagdollController()->LegParts(), true, "legs after start");
  EXPECT_FALSE(test::AnimatorEnabledOf(c.GetNode()));
}

TEST_F(CustomerTest, LimpVisitorLaidAcrossDroopsItsLimbsButKeepsItsBodyOnTheNode) {
  Customer& c = MakeVisitor({0, 3, 0});
  Step(1);
  c.ChangeStateToActiveRagdoll();
  // Laid across as on the stack: the figure's up now points sideways.
  c.GetNode().SetEulerAngles({-90, 0, 90});
  ph::Node& hips = c.RagdollController()->BodyParts()[0]->GetNode();
  ph::Node& leg = c.RagdollController()->LegParts()[0]->GetNode();
  Step(2);
  const glm::vec3 hipsAtStart = hips.Position();
  const float legDownAtStart = glm::dot(leg.Up(), glm::vec3(0, 1, 0));
  Run(1.5);
  EXPECT_NEAR(glm::distance(hips.Position(), hipsAtStart), 0.0f, 1e-3f);
  // A leg lying level (up at right angles to the world's) swings down to hang from the hips.
  EXPECT_NEAR(legDownAtStart, 0.0f, 0.2f);
  EXPECT_GT(glm::dot(leg.Up(), glm::vec3(0, 1, 0)), 0.5f);
}

// A visitor let go limp (off the stack, out of a seat, its jump into a queue cut short) and
// sent on a walk walks: on its feet, animated, every limb back on the animation.
TEST_F(CustomerTest, LimpVisitorSentWalkingWalksUprightAndAnimated) {
  struct Case {
    const char* name;
    bool alongPath;
  };
  for (const Case& k : {Case{"along a path", true}, Case{"to a point", false}}) {
    SCOPED_TRACE(k.name);
    Customer& c = MakeVisitor();
    Step(1);
    c.ChangeStateToActiveRagdoll();
    c.GetNode().SetEulerAngles({-90, 0, 90});  // laid across, as on the stack
    Step(2);
    if (k.alongPath) {
      c.Moving()->GoTo(std::vector<glm::vec3>{{4, 0, 0}, {4, 0, 6}});
    } else {
      c.Moving()->GoTo(glm::vec3(0, 0, 6));
    }
    EXPECT_GT(test::MoveStateOf(c.GetNode()), 0.0f);
    EXPECT_TRUE(test::AnimatorEnabledOf(c.GetNode()));
    ExpectGroup(c.RagdollController()->AllParts(), false, k.name);
    Run(0.5);
    EXPECT_GT(glm::dot(c.GetNode().Up(), glm::vec3(0, 1, 0)), 0.95f) << "walks on its feet";
    engine->Destroy(c.GetNode());
    Step(1);
  }
}

// Limp is not walking: the crowd's walk does not carry on in a visitor gone limp.
TEST_F(CustomerTest, GoingLimpEndsTheWalk) {
  Customer& c = MakeVisitor();
  Step(1);
  c.Moving()->SetAnimatorMoveState(0.7f);
  c.ChangeStateToActiveRagdoll();
  EXPECT_EQ(test::MoveStateOf(c.GetNode()), 0.0f);
}

TEST_F(CustomerTest, SeatPositionBendsOnlyTheLegs) {
  Customer& c = MakeVisitor();
  Step(1);
  c.RagdollController()->SetLegsSeatPos();
  for (const auto& leg : c.RagdollController()->LegParts()) {
    const glm::vec3 e = leg->GetNode().LocalEulerAngles();
    EXPECT_NEAR(e.x, 60.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), 0.0f, 1e-3f);
  }
  for (const auto& arm : c.RagdollController()->ArmParts())
    EXPECT_NEAR(arm->GetNode().LocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(CustomerTest, ParticleChancePlaysOnDrawsBelowItOnly) {
  struct Case {
    int chance;
    int draw;
    bool plays;
  };
  const std::vector<Case> cases = {
      {30, 0, true}, {30, 29, true},  {30, 30, false}, {30, 99, false},
      {0, 0, false}, {100, 99, true}, {40, 39, true},  {40, 40, false},
  };
  Customer& c = MakeVisitor();
  Step(1);
  std::vector<ph::ParticleSystem*> ride;
  for (auto* p : c.GetNode().GetComponentsInChildren<ph::ParticleSystem>())
    if (p->GetNode().Name().rfind("Ride", 0) == 0) ride.push_back(p);
  ASSERT_EQ(ride.size(), 2u);
  for (const Case& k : cases) {
    c.SetChanceForAttractionParticle(k.chance);
    std::vector<std::pair<int, int>> asked;
    // The first draw decides, the second picks which effect: the last one here.
    c.SetRandomRange([&](int lo, int hi) {
      asked.emplace_back(lo, hi);
      return asked.size() == 1 ? k.draw : hi - 1;
    });
    const uint64_t before = ride[1]->PlayCount() + ride[0]->PlayCount();
    c.PlayAttractionParticleWithChance();
    const uint64_t played = ride[1]->PlayCount() + ride[0]->PlayCount() - before;
    EXPECT_EQ(played, k.plays ? 1u : 0u) << "chance " << k.chance << " draw " << k.draw;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], std::make_pair(0, 100));
    if (k.plays) {
      EXPECT_EQ(asked.size(), 2u);
      EXPECT_EQ(asked[1], std::make_pair(0, 2));
    }
  }
  EXPECT_EQ(ride[0]->PlayCount(), 0u);  // the scripted pick always took the second
}

TEST_F(CustomerTest, HappyParticlesUseTheirOwnChanceAndList) {
  Customer& c = MakeVisitor();
  Step(1);
  c.SetRandomRange([](int lo, int hi) { return hi == 100 ? 35 : lo; });  // under 40, over 30
  uint64_t happy = 0, ride = 0;
  auto count = [&] {
    happy = ride = 0;
    for (auto* p : c.GetNode().GetComponentsInChildren<ph::ParticleSystem>())
      (p->GetNode().Name().rfind("Happy", 0) == 0 ? happy : ride) += p->PlayCount();
  };
  c.PlayAttractionParticleWithChance();
  c.PlayHappyParticleWithChance();
  count();
  EXPECT_EQ(happy, 1u);
  EXPECT_EQ(ride, 0u);
}

TEST_F(CustomerTest, ClothesFadeInOnMaterialsOfTheirOwn) {
  Customer& a = MakeVisitor();
  Customer& b = MakeVisitor({2, 0, 0});
  Step(1);
  ASSERT_FALSE(a.Clothes().empty());
  const auto shared = a.Clothes()[0]->SharedMaterials();
  a.EnableClothers();
  for (const auto& clothing : a.Clothes()) {
    EXPECT_TRUE(clothing->GetNode().ActiveInHierarchy());
    EXPECT_NE(clothing->SharedMaterials()[0], shared[0]);
    EXPECT_FLOAT_EQ(clothing->SharedMaterials()[0]->Alpha(), 0.0f);
  }
  // The other visitor still wears the template's material, untouched.
  EXPECT_EQ(b.Clothes()[0]->SharedMaterials()[0], shared[0]);
  Run(0.25);
  const float midway = a.Clothes()[0]->SharedMaterials()[0]->Alpha();
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 1.0f);
  Run(0.3);
  EXPECT_EQ(a.Clothes()[0]->SharedMaterials()[0]->Color(), shared[0]->Color());
  EXPECT_FLOAT_EQ(shared[0]->Alpha(), 1.0f);
}

TEST_F(CustomerTest, MoveToExitWalksTheExtraPointsThenTheExitRouteAndIsDestroyed) {
  std::vector<ph::Ref<ph::Node>> exits;
  for (int i = 0; i < 2; ++i) {
    ph::Node& e = engine->CreateNode("Exit" + std::to_string(i));
    e.SetPosition({12.0f * static_cast<float>(i + 1), 0, 12});
    exits.emplace_back(e);
  }
  hub->SetExitPoints(exits);
  ph::Node& extra = engine->CreateNode("RideGate");
  extra.SetPosition({0, 0, 12});
  Customer& c = MakeVisitor();
  ph::Ref<ph::Node> node(c.GetNode());
  Step(1);
  c.MoveToExit({ph::Ref<ph::Node>(extra)});
  // Three legs of about 12 units at 3 per second; each point spread by up to 0.7 in x and z,
  // so a leg is 12 give or take 2.
  constexpr float kSpread = Customer::kExitPointSpread + 1e-3f;
  Run(2.0);  // on the way to the ride's gate
  ASSERT_TRUE(node);
  EXPECT_LE(std::abs(node->Position().x), kSpread);
  Run(4.0);  // 18 units: along the first exit leg
  ASSERT_TRUE(node);
  EXPECT_NEAR(node->Position().z, 12.0f, kSpread);
  Run(4.0);  // 30 units: on the last leg
  ASSERT_TRUE(node);
  EXPECT_GT(node->Position().x, 12.0f - kSpread);
  EXPECT_NEAR(node->Position().z, 12.0f, kSpread);
  Run(3.5);
  EXPECT_FALSE(node);
}

TEST_F(CustomerTest, AKilledExitWalkLeavesTheVisitorInThePark) {
  Customer& c = MakeVisitor();
  ph::Ref<ph::Node> node(c.GetNode());
  ph::Node& gate = engine->CreateNode("Gate");
  gate.SetPosition({0, 0, 3});
  Step(1);
  c.MoveToExit({ph::Ref<ph::Node>(gate)});
  Run(0.3);
  c.Moving()->GoTo(glm::vec3(0, 0, 0));
  Run(3.0);
  EXPECT_TRUE(node);
}

// The alternative mover: a navigation agent instead of tweens.
class CustomerMovingAITest : public CustomerTest {
 protected:
  CustomerMovingAI& MakeAiWalker() {
    Customer& c = MakeVisitor();
    c.GetNode().AddComponent<ph::NavMeshAgent>().SetSpeed(4.0f);
    return c.GetNode().AddComponent<CustomerMovingAI>();
  }
};

TEST_F(CustomerMovingAITest, ArrivalActionRunsOnceNearThePoint) {
  CustomerMovingAI& ai = MakeAiWalker();
  Step(1);
  int arrived = 0;
  ai.MoveTo(glm::vec3(0, 0, 4), [&] { ++arrived; });
  Step(5);
  EXPECT_NEAR(test::MoveStateOf(ai.GetNode()), 1.0f, 1e-4f);  // full agent speed
  EXPECT_EQ(arrived, 0);
  Run(1.5);
  EXPECT_EQ(arrived, 1);
  Run(0.5);
  EXPECT_EQ(arrived, 1);
  EXPECT_NEAR(test::MoveStateOf(ai.GetNode()), 0.0f, 1e-4f);
}

TEST_F(CustomerMovingAITest, DisabledAgentOnlyChangesTheState) {
  CustomerMovingAI& ai = MakeAiWalker();
  ph::Node& leader = engine->CreateNode("Leader");
  Step(1);
  ai.ChangeStateToFollow(ph::Ref<ph::Node>(leader));
  ai.DisableAI();
  EXPECT_FALSE(test::AnimatorEnabledOf(ai.GetNode()));
  bool arrived = false;
  ai.MoveTo(glm::vec3(0, 0, 0), [&] { arrived = true; });  // already there
  EXPECT_EQ(ai.CurrentState(), CustomerMovingAI::State::Default);
  EXPECT_EQ(ai.FollowTarget(), nullptr);
  Run(0.5);
  EXPECT_FALSE(arrived);
}

TEST_F(CustomerMovingAITest, FollowingSteersTheAgentAfterTheTarget) {
  CustomerMovingAI& ai = MakeAiWalker();
  ph::Node& leader = engine->CreateNode("Leader");
  leader.SetPosition({5, 0, 0});
  Step(1);
  ai.ChangeStateToFollow(ph::Ref<ph::Node>(leader));
  Run(0.5);
  leader.SetPosition({5, 0, 5});
  Run(3.0);
  EXPECT_NEAR(glm::distance(ai.GetNode().Position(), leader.Position()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace park
