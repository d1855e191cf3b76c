/*
 * Drives an animator on a jointed figure built in code and checks the poses and footstep events
 * that come out. A test sets float and bool parameters, steps a real engine at a fixed 60 Hz, then
 * reads joint transforms or the list of events that the fixture's subscription fills. Poses blend
 * in over time, so tests let some frames pass between setting a parameter and measuring. The event
 * list grows for the whole test, so it is cleared wherever a counting window has to start afresh.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class AnimatorTest : public ::testing::Test {
 protected:
  // The animator is added here but binds no joints yet; that waits for the first engine step, so a
  // test can still look at the figure as built.
  AnimatorTest() : root(engine.CreateNode("Figure")) {
    ph::BuildJointedFigure(root);
    anim = &root.AddComponent<ph::Animator>();
    // The event is stored before the hook runs, so a hook that switches the animator off still
    // leaves its own event in the count.
    token = anim->OnAnimationEvent().Subscribe([this](const ph::AnimationEvent& e) {
      events.push_back(e);
      if (onEvent) onEvent(e);
    });
  }

  void Run(double seconds) {
    // Adding a half rounds to the nearest frame. Without it, a quotient that lands just under 18
    // for 0.3 seconds would be cut to 17 steps.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Looks below the fixture's root only, and the joint must exist. Tests that build a second
  // figure reach its joints through that figure instead.
  ph::Node& J(ph::Joint j) { return *root.FindChild(ph::JointName(j)); }
  // Where a limb points, in world space, from its pivot to the joint below it.
  glm::vec3 Limb(ph::Joint upper, ph::Joint lower) {
    // With unit length, y tells the slope of the limb: -1 hangs straight down, 1 points straight
    // up, and -0.95 is about 18 degrees off the vertical.
    return glm::normalize(J(lower).Position() - J(upper).Position());
  }
  size_t Footsteps() const {
    size_t n = 0;
    for (auto& e : events) n += e.name == "Footstep";
    return n;
  }

  // Declared first because root is made from it in the initialiser list, and members are
  // initialised in order of declaration. It is also destroyed last.
  ph::Engine engine;
  ph::Node& root;
  ph::Animator* anim;
  ph::Subscription token;
  std::vector<ph::AnimationEvent> events;
  // Lets a test look at the figure at the very moment of an event. Empty unless a test sets it,
  // hence the check before the call.
  std::function<void(const ph::AnimationEvent&)> onEvent;
};

TEST_F(AnimatorTest, ParametersByNameWithDefaultsForUnknownNames) {
  EXPECT_EQ(anim->GetFloat("MoveState"), 0.0f);
  EXPECT_FALSE(anim->GetBool("Carrying"));
  anim->SetFloat("MoveState", 0.7f);
  // The second write shows that the last value wins.
  anim->SetFloat("MoveState", 0.6f);
  anim->SetBool("Carrying", true);
  anim->SetBool("Waving", false);
  anim->SetFloat("Custom", -2.5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveState"), 0.6f);
  EXPECT_TRUE(anim->GetBool("Carrying"));
  EXPECT_FALSE(anim->GetBool("Waving"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Custom"), -2.5f);
  // Floats and bools are separate tables.
  EXPECT_FALSE(anim->GetBool("MoveState"));
  EXPECT_EQ(anim->GetFloat("Carrying"), 0.0f);
}

TEST_F(AnimatorTest, BindsItsOwnJointsButNotThoseOfACarriedFigure) {
  // A carried figure hangs below the carrier with its own animator, and comes first in a
  // depth-first walk, so a plain name search would take its "Hips" for ours.
  ph::Node& carrier = engine.CreateNode("Carrier");
  ph::Node& carried = carrier.CreateChild("Carried");
  ph::BuildJointedFigure(carried);
  carried.AddComponent<ph::Animator>();
  // The carrier's own joints are built after the carried figure on purpose: the other way round, a
  // plain name search would find the right ones by luck.
  auto own = ph::BuildJointedFigure(carrier);
  auto& carrierAnim = carrier.AddComponent<ph::Animator>();
  // Only the carrier waves, so the angle of each right arm tells which animator is posing it.
  carrierAnim.SetBool("Waving", true);
  Run(1.0);
  EXPECT_EQ(carrierAnim.BoundJointCount(), ph::kJointCount);
  EXPECT_GT(glm::degrees(glm::angle(own.Get(ph::Joint::ArmR)->LocalRotation())), 90.0f);
  // The carried figure's own (idle) animator poses it, not the waving one.
  EXPECT_LT(glm::degrees(glm::angle(carried.FindChild("ArmR")->LocalRotation())), 20.0f);
}

TEST_F(AnimatorTest, BuilderMakesTheStandardLayoutAndOptionalJoints) {
  EXPECT_EQ(anim->BoundJointCount(), 0u) << "binds at start";
  engine.Step(kFrame);
  EXPECT_EQ(anim->BoundJointCount(), ph::kJointCount);
  EXPECT_EQ(J(ph::Joint::Head).Parent(), &J(ph::Joint::Spine));
  EXPECT_EQ(J(ph::Joint::ElbowR).Parent(), &J(ph::Joint::ArmR));
  EXPECT_EQ(J(ph::Joint::KneeL).Parent(), &J(ph::Joint::LegL));
  EXPECT_EQ(J(ph::Joint::LegL).Parent(), &J(ph::Joint::Hips));
  EXPECT_LT(J(ph::Joint::ArmL).Position().x, 0.0f);
  EXPECT_GT(J(ph::Joint::ArmR).Position().x, 0.0f);
  EXPECT_GT(J(ph::Joint::Head).Position().y, J(ph::Joint::Hips).Position().y);

  ph::Node& stiff = engine.CreateNode("Stiff");
  ph::FigureProportions p;
  // Two flags take away four joints, a left and a right of each, which is why the bound count
  // below is kJointCount - 4.
  p.knees = p.elbows = false;
  p.scale = 2;
  auto fig = ph::BuildJointedFigure(stiff, p);
  EXPECT_FALSE(fig.Get(ph::Joint::KneeL));
  EXPECT_FLOAT_EQ(fig.Get(ph::Joint::Hips)->Position().y, 2 * p.hipHeight);
  auto& a = stiff.AddComponent<ph::Animator>();
  // Waving would move the missing elbow, so these steps also show that the animator runs without
  // it.
  a.SetBool("Waving", true);
  Run(0.3);
  EXPECT_EQ(a.BoundJointCount(), ph::kJointCount - 4);
  EXPECT_FALSE(a.HasJoint(ph::Joint::ElbowR));
}

// Footsteps over ten seconds at steady "MoveState": none while standing or barely
// touched, and strictly more the faster the figure goes.
TEST_F(AnimatorTest, WalkPaceFollowsMoveState) {
  // Both ends of the range are allowed. At 0.9 cycles a second, two steps a cycle over ten seconds
  // make 18, hence 17 to 19; at 1.45 they make 29, hence 28 to 30.
  struct Case {
    float move;
    size_t min, max;
  };
  // Walk ~0.9 cycles/s, run ~1.45 (two footsteps per cycle).
  const std::vector<Case> cases = {
      {0.0f, 0, 0}, {0.03f, 0, 0}, {0.3f, 10, 16}, {0.65f, 17, 19}, {1.0f, 28, 30}};
  size_t previous = 0;
  for (const Case& c : cases) {
    events.clear();
    anim->SetFloat("MoveState", c.move);
    Run(1.0);  // let the blend settle
    events.clear();
    Run(10.0);
    const size_t steps = Footsteps();
    EXPECT_GE(steps, c.min) << "MoveState " << c.move;
    EXPECT_LE(steps, c.max) << "MoveState " << c.move;
    // The two standing cases both give zero, so strict growth is asked only from 0.3 upwards.
    if (c.move > 0.05f) {
      EXPECT_GT(steps, previous) << "MoveState " << c.move;
    }
    previous = steps;
  }
}

TEST_F(AnimatorTest, FootstepsAlternateAtFootContact) {
  anim->SetFloat("MoveState", 0.65f);
  const float restHips = 0.5f;
  std::vector<std::string> feet;
  // The joints are read inside the handler because by the time Run returns the legs have moved on
  // to another part of the cycle.
  onEvent = [&](const ph::AnimationEvent& e) {
    feet.push_back(e.stringParameter);
    // At contact the striking leg is the forward one and the hips are at their lowest.
    const float kneeL = J(ph::Joint::KneeL).Position().z;
    const float kneeR = J(ph::Joint::KneeR).Position().z;
    if (e.stringParameter == "Left") {
      EXPECT_GT(kneeL, kneeR + 0.1f);
    } else {
      EXPECT_GT(kneeR, kneeL + 0.1f);
    }
    EXPECT_LT(J(ph::Joint::Hips).LocalPosition().y, restHips - 0.015f);
  };
  Run(4.0);
  // About 1.8 steps a second for four seconds gives seven or so; with hardly any steps the
  // alternation check below would prove nothing.
  ASSERT_GE(feet.size(), 6u);
  for (size_t i = 1; i < feet.size(); ++i) EXPECT_NE(feet[i], feet[i - 1]) << i;
  for (auto& e : events) EXPECT_EQ(e.name, "Footstep");
}

TEST_F(AnimatorTest, StoppingHaltsTheCycleAndTheFootsteps) {
  anim->SetFloat("MoveState", 1.0f);
  Run(2.0);
  EXPECT_GT(Footsteps(), 3u);
  anim->SetFloat("MoveState", 0.0f);
  // Cleared at once, without waiting for the blend, so a footstep raised while the figure slows
  // down fails the test too.
  events.clear();
  Run(3.0);
  EXPECT_EQ(Footsteps(), 0u);
  // Back to idle: legs together again.
  EXPECT_NEAR(J(ph::Joint::KneeL).Position().z, J(ph::Joint::KneeR).Position().z, 0.01f);
}

TEST_F(AnimatorTest, PaceRunsOnScaledTime) {
  anim->SetFloat("MoveState", 1.0f);
  Run(1.0);
  events.clear();
  Run(10.0);
  const size_t full = Footsteps();
  // Run still makes 600 steps, but they now cover five seconds of scaled time, so half the
  // footsteps are due. The tolerance of one allows for where in the cycle each window begins.
  engine.GetClock().timeScale = 0.5f;
  events.clear();
  Run(10.0);
  EXPECT_NEAR(static_cast<double>(Footsteps()), full / 2.0, 1.0);
  engine.GetClock().timeScale = 0.0f;
  events.clear();
  Run(3.0);
  EXPECT_EQ(Footsteps(), 0u);
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherPosesNorRaisesEvents) {
  anim->SetFloat("MoveState", 1.0f);
  Run(1.0);
  ASSERT_GT(Footsteps(), 0u);
  auto snapshot = [&] {
    std::vector<glm::quat> r;
    for (size_t i = 0; i < ph::kJointCount; ++i) r.push_back(J(ph::Joint(i)).LocalRotation());
    // The height of the hips is packed into a quaternion that is no rotation, so that one
    // comparison of the vectors covers their bob as well as the joint angles.
    r.push_back(glm::quat(J(ph::Joint::Hips).LocalPosition().y, 0, 0, 0));
    return r;
  };

  anim->SetEnabled(false);
  // A ragdoll takes over the arm meanwhile.
  const glm::quat ragdoll = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
  J(ph::Joint::ArmL).SetLocalRotation(ragdoll);
  // Taken after the ragdoll's turn of the arm, so the comparison also proves that the disabled
  // animator leaves the foreign pose alone.
  const auto frozen = snapshot();
  events.clear();
  Run(2.0);
  EXPECT_EQ(snapshot(), frozen);
  EXPECT_EQ(Footsteps(), 0u);

  anim->SetEnabled(true);
  Run(2.0);
  EXPECT_GT(Footsteps(), 0u);
  EXPECT_NE(J(ph::Joint::ArmL).LocalRotation(), ragdoll);

  // An inactive node stops it the same way.
  root.SetActive(false);
  events.clear();
  Run(1.0);
  EXPECT_EQ(Footsteps(), 0u);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesTheAnimatorOffStopsFurtherEvents) {
  anim->SetFloat("MoveState", 1.0f);
  // This runs in the middle of the animator's own event raising. Three seconds at run pace would
  // otherwise bring eight or so footsteps.
  onEvent = [&](const ph::AnimationEvent&) { anim->SetEnabled(false); };
  Run(3.0);
  EXPECT_EQ(Footsteps(), 1u);
}

TEST_F(AnimatorTest, IdleBreathesGently) {
  std::vector<float> spine;
  // Four seconds, sampled at each frame, because the sway shows only as the spread between the
  // smallest and the largest angle.
  for (int i = 0; i < 240; ++i) {
    engine.Step(kFrame);
    spine.push_back(glm::degrees(glm::angle(J(ph::Joint::Spine).LocalRotation())));
  }
  const auto [lo, hi] = std::minmax_element(spine.begin(), spine.end());
  EXPECT_GT(*hi - *lo, 1.0f) << "the spine sways";
  EXPECT_LT(*hi, 5.0f) << "but only a little";
  // Standing: arms hang, legs straight down.
  EXPECT_LT(Limb(ph::Joint::ArmL, ph::Joint::ElbowL).y, -0.95f);
  EXPECT_LT(Limb(ph::Joint::LegR, ph::Joint::KneeR).y, -0.99f);
}

TEST_F(AnimatorTest, CarryingRaisesBothArmsAndLeavesTheLegsWalking) {
  Run(0.5);
  // The standing leg before the arms go up; carrying alone must not change it.
  const glm::vec3 idleLeg = Limb(ph::Joint::LegL, ph::Joint::KneeL);
  anim->SetBool("Carrying", true);
  Run(1.0);
  for (auto [arm, elbow] : {std::pair{ph::Joint::ArmL, ph::Joint::ElbowL},
                            std::pair{ph::Joint::ArmR, ph::Joint::ElbowR}}) {
    const glm::vec3 d = Limb(arm, elbow);
    EXPECT_GT(d.y, 0.8f) << ph::JointName(arm) << " up";
    EXPECT_GT(d.z, 0.2f) << ph::JointName(arm) << " a little forward";
  }
  EXPECT_NEAR(glm::length(Limb(ph::Joint::LegL, ph::Joint::KneeL) - idleLeg), 0.0f, 0.01f);

  // Walking with the stack: the legs step, the arms hold still.
  anim->SetFloat("MoveState", 0.7f);
  Run(0.5);
  std::vector<float> armZ, kneeZ;
  // One second is roughly a full walk cycle, enough for the knee to cover most of its swing. The
  // arm is sampled as a direction, so the bobbing of the body does not count as arm movement.
  for (int i = 0; i < 60; ++i) {
    engine.Step(kFrame);
    armZ.push_back(Limb(ph::Joint::ArmL, ph::Joint::ElbowL).z);
    kneeZ.push_back(J(ph::Joint::KneeL).Position().z);
  }
  auto range = [](const std::vector<float>& v) {
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
  };
  EXPECT_GT(range(kneeZ), 0.1f);
  EXPECT_LT(range(armZ), 0.05f);
  // The events were not cleared, but the figure stood until the walk began, so these footsteps
  // belong to walking with the arms up.
  EXPECT_GT(Footsteps(), 0u);

  anim->SetBool("Carrying", false);
  anim->SetFloat("MoveState", 0.0f);
  Run(1.5);
  EXPECT_LT(Limb(ph::Joint::ArmL, ph::Joint::ElbowL).y, -0.9f) << "arms down again";
}

TEST_F(AnimatorTest, WavingLiftsTheRightArmAndWavesTheForearm) {
  anim->SetBool("Waving", true);
  Run(1.0);
  const glm::vec3 upper = Limb(ph::Joint::ArmR, ph::Joint::ElbowR);
  EXPECT_GT(upper.y, 0.7f) << "right arm up";
  EXPECT_GT(upper.x, 0.3f) << "at the side";
  EXPECT_LT(Limb(ph::Joint::ArmL, ph::Joint::ElbowL).y, -0.95f) << "left arm still hangs";

  std::vector<float> swing;
  for (int i = 0; i < 60; ++i) {
    engine.Step(kFrame);
    const glm::quat q = J(ph::Joint::ElbowR).LocalRotation();
    // Roll is the turn about z, the axis on which the forearm swings from side to side.
    swing.push_back(glm::degrees(glm::roll(q)));
  }
  const auto [lo, hi] = std::minmax_element(swing.begin(), swing.end());
  EXPECT_GT(*hi - *lo, 35.0f) << "the forearm waves to and fro";

  anim->SetBool("Waving", false);
  Run(1.5);
  EXPECT_LT(Limb(ph::Joint::ArmR, ph::Joint::ElbowR).y, -0.9f);
}

}  // namespace

TEST_F(AnimatorTest, AJointMovedByOthersIsPosedAgainThoughItsPoseStaysTheSame) {
  // Standing, the legs hold still from frame to frame.
  Run(0.5);
  const glm::quat leg = J(ph::Joint::LegL).LocalRotation();
  const glm::vec3 hipsAt = J(ph::Joint::Hips).LocalPosition();
  Run(0.1);
  // The leg must repeat exactly from frame to frame, or the exact comparison after the disturbance
  // would mean nothing.
  ASSERT_EQ(J(ph::Joint::LegL).LocalRotation(), leg);
  struct Case {
    const char* name;
    bool whileDisabled;
  };
  // The animator's own result for the leg does not change here, so one that wrote a joint only
  // when its computed pose changed would leave the outside move in place. The second case makes
  // the move while the animator is off.
  for (const Case& k : {Case{"moved while animated", false}, Case{"moved while off", true}}) {
    SCOPED_TRACE(k.name);
    if (k.whileDisabled) anim->SetEnabled(false);
    J(ph::Joint::LegL).SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
    J(ph::Joint::Hips).SetLocalPosition(hipsAt + glm::vec3(0.3f, 0, 0));
    anim->SetEnabled(true);
    // A single frame has to be enough to put the joints back.
    Run(1.0 / 60);
    EXPECT_EQ(J(ph::Joint::LegL).LocalRotation(), leg);
    EXPECT_NEAR(J(ph::Joint::Hips).LocalPosition().x, hipsAt.x, 1e-6f);
  }
}

TEST_F(AnimatorTest, RestPoseStraightensEveryJoint) {
  // The rest pose is the figure as built.
  std::vector<glm::quat> rest;
  // Read before the first step, while no animator has touched the joints.
  for (size_t i = 0; i < ph::kJointCount; ++i) rest.push_back(J(ph::Joint(i)).LocalRotation());
  anim->SetFloat("MoveState", 1.0f);
  anim->SetBool("Carrying", true);
  Run(0.7);
  anim->SetEnabled(false);
  // No step follows, so the rotations read below come from this call alone, made on a disabled
  // animator.
  anim->ApplyRestPose();
  for (size_t i = 0; i < ph::kJointCount; ++i)
    EXPECT_EQ(J(ph::Joint(i)).LocalRotation(), rest[i]) << ph::JointName(ph::Joint(i));
}
