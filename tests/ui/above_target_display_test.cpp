#include "ui/above_target_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

using uitest::UiTestFixture;

class AboveTargetDisplayTest : public UiTestFixture {
 protected:
  // A label as UIManager hands it out: made under the full-screen container, switched off.
  AboveTargetDisplay& MakeLabel(const std::string& name) {
    auto& rect = ph::ui::CreateElement(Views(), name);
    auto& label = rect.GetNode().AddComponent<AboveTargetDisplay>();
    rect.GetNode().SetActive(false);
    return label;
  }
  ph::Node& MakeTarget(const std::string& name, const glm::vec3& position) {
    ph::Node& n = engine->CreateNode(name);
    n.SetPosition(position);
    return n;
  }
  static glm::vec2 Anchor(const AboveTargetDisplay& label) { return label.Rect()->AnchorMin(); }
};

TEST_F(AboveTargetDisplayTest, FollowsTheTargetPlusOffsetThroughTheMainCamera) {
  ph::Node& target = MakeTarget("Crowd", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("CrowdCounter");
  label.SetOffset({0, 2, 0});
  label.Initialize(target, true);
  label.Show();
  ASSERT_EQ(label.GetCamera(), camera);
  Step(1);

  const glm::vec3 expected = camera->WorldToViewportPoint({0, 2, 0});
  EXPECT_NEAR(Anchor(label).x, 0.5f, 1e-5f);
  EXPECT_GT(Anchor(label).y, 0.6f);  // above the target's own screen point
  EXPECT_NEAR(Anchor(label).y, expected.y, 1e-5f);
  EXPECT_EQ(label.Rect()->AnchorMin(), label.Rect()->AnchorMax());

  target.SetPosition({3, -1, 5});
  Step(1);
  const glm::vec3 moved = camera->WorldToViewportPoint(glm::vec3(3, -1, 5) + glm::vec3(0, 2, 0));
  EXPECT_NEAR(Anchor(label).x, moved.x, 1e-5f);
  EXPECT_NEAR(Anchor(label).y, moved.y, 1e-5f);
  EXPECT_GT(Anchor(label).x, 0.5f);

  // Off the screen and not clamped: the anchor goes off the screen with it.
  target.SetPosition({40, 0, 0});
  Step(1);
  EXPECT_GT(Anchor(label).x, 1.0f);
}

// An unclamped label fades out while its point is off the screen or behind the camera (there
// its projection comes out mirrored onto the screen), and back in on its return; a clamped one
// always shows.
TEST_F(AboveTargetDisplayTest, UnclampedLabelOffTheScreenIsHidden) {
  struct Case {
    glm::vec3 at;
    bool clamped, onScreen;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, false, true}, {{40, 0, 0}, false, false},  {{0, 60, 0}, false, false},
      {{0, 0, 0}, false, true}, {{0, 0, -30}, false, false}, {{40, 0, 0}, true, true},
  };
  ph::Node& target = MakeTarget("Pile", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("PileLabel");
  label.Initialize(target, false);
  label.Show();
  auto check = [&](const Case& k) {
    label.SetDoNotGoBeyondTheScreen(k.clamped);
    target.SetPosition(k.at);
    Step(1);
    const auto* fade = label.GetNode().GetComponent<ph::ui::CanvasGroup>();
    const float alpha = fade ? fade->Alpha() : 1.0f;
    EXPECT_EQ(label.OnScreen(), k.onScreen) << k.at.x << "," << k.at.y << "," << k.at.z;
    EXPECT_EQ(alpha, k.onScreen ? 1.0f : 0.0f) << k.at.x << "," << k.at.y << "," << k.at.z;
  };
  for (const Case& k : cases) check(k);

  // A clamped label with a reach (a station's) shows at the edge for a point just beyond it
  // and fades out for one well beyond it or behind the camera.
  label.SetOffScreenReach(0.1f);
  const float perUnit = camera->WorldToViewportPoint({1, 0, 0}).x - 0.5f;
  const float justBeyond = 0.55f / perUnit, wellBeyond = 0.65f / perUnit;
  ASSERT_GT(camera->WorldToViewportPoint({justBeyond, 0, 0}).x, 1.0f);
  for (const Case& k : {Case{{justBeyond, 0, 0}, true, true}, Case{{wellBeyond, 0, 0}, true, false},
                        Case{{-justBeyond, 0, 0}, true, true}, Case{{0, 0, -30}, true, false},
                        Case{{0, 0, 0}, true, true}})
    check(k);
}

TEST_F(AboveTargetDisplayTest, ClampingKeepsTheLabelInsideTheScreenAndMirrorsPointsBehind) {
  struct Case {
    glm::vec3 viewport;
    glm::vec2 expected;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.5f, 5}, {0.5f, 0.5f}},       // on screen: untouched
      {{1.5f, 0.5f, 5}, {0.93f, 0.5f}},      // right of the screen
      {{-0.2f, 1.2f, 5}, {0.07f, 0.96f}},    // above the top-left
      {{0.5f, -3.0f, 5}, {0.5f, 0.04f}},     // far below
      {{0.5f, 0.5f, -5}, {0.07f, 0.04f}},    // behind: (-0.5, -0.5), lower-left corner
      {{-0.5f, -0.3f, -1}, {0.5f, 0.3f}},    // behind and mirrored back onto the screen
      {{0.2f, 0.8f, -0.1f}, {0.07f, 0.04f}}  // behind, mirrored below the screen
  };
  for (const Case& c : cases) {
    const glm::vec2 got = AboveTargetDisplay::ClampToScreen(c.viewport);
    EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.viewport.x << "," << c.viewport.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-6f) << c.viewport.x << "," << c.viewport.y;
  }

  // Through the real camera: a point straight behind it projects to the centre with a
  // negative depth and ends in the lower-left corner.
  ph::Node& target = MakeTarget("BehindStation", {0, 0, -20});
  ASSERT_LT(camera->WorldToViewportPoint(target.Position()).z, 0);
  AboveTargetDisplay& label = MakeLabel("UpgradeLabel");
  label.SetDoNotGoBeyondTheScreen(true);
  label.Initialize(target, true);
  label.Show();
  Step(1);
  EXPECT_NEAR(Anchor(label).x, 0.07f, 1e-5f);
  EXPECT_NEAR(Anchor(label).y, 0.04f, 1e-5f);

  target.SetPosition({40, 0, 0});
  Step(1);
  EXPECT_NEAR(Anchor(label).x, 0.93f, 1e-5f);
  EXPECT_NEAR(Anchor(label).y, 0.5f, 1e-5f);
  EXPECT_TRUE(label.TargetBehindTheScreen());
}

TEST_F(AboveTargetDisplayTest, TargetBehindTheScreenIsTheOuterBandOfTheAnchor) {
  struct Case {
    glm::vec2 anchor;
    bool outer;
  };
  const std::vector<Case> cases = {
      {{0.93f, 0.5f}, true},  {{0.5f, 0.5f}, false}, {{0.5f, 0.96f}, true},
      {{0.07f, 0.5f}, true},  {{0.5f, 0.04f}, true}, {{0.9f, 0.95f}, false},
      {{0.1f, 0.05f}, false}, {{0.91f, 0.5f}, true}, {{0.5f, 0.951f}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AboveTargetDisplay::IsInOuterBand(c.anchor), c.outer)
        << c.anchor.x << "," << c.anchor.y;

  // The live label answers from where it was placed.
  ph::Node& target = MakeTarget("Queue", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("QueueCounter");
  label.SetDoNotGoBeyondTheScreen(true);
  label.Initialize(target, true);
  label.Show();
  Step(1);
  EXPECT_FALSE(label.TargetBehindTheScreen());
  target.SetPosition({0, 30, 0});
  Step(1);
  EXPECT_NEAR(Anchor(label).y, 0.96f, 1e-5f);
  EXPECT_TRUE(label.TargetBehindTheScreen());
}

TEST_F(AboveTargetDisplayTest, ShowPopsInWithOvershootAndHideShrinksThenSwitchesOff) {
  ph::Node& target = MakeTarget("Crowd", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("CrowdCounter");
  ph::Node& node = label.GetNode();
  label.Initialize(target, true);

  label.Show();
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_TRUE(label.IsShown());
  EXPECT_FLOAT_EQ(node.LocalScale().x, 0.0f);  // starts from nothing at once
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    engine->Step(0.01);
    peak = std::max(peak, node.LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f);  // OutBack overshoots before settling
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
  EXPECT_FALSE(label.ScaleTweener().IsActive());

  label.Hide();
  EXPECT_FALSE(label.IsShown());  // at once, not at the end of the animation
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
  float low = 1;
  for (int i = 0; i < 29; ++i) {
    engine->Step(0.01);
    low = std::min(low, node.LocalScale().x);
  }
  EXPECT_TRUE(node.ActiveSelf());  // still shrinking
  EXPECT_LT(low, 0.5f);
  Step(2, 0.01);
  EXPECT_FALSE(node.ActiveSelf());
  EXPECT_NEAR(node.LocalScale().x, 0.0f, 1e-6f);
}

TEST_F(AboveTargetDisplayTest, ShowCutsAHideShortAndTheLabelStaysOn) {
  ph::Node& target = MakeTarget("Stack", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("StackCounter");
  ph::Node& node = label.GetNode();
  label.Initialize(target, true);
  label.Show();
  Step(40, 0.01);

  label.Hide();
  Step(15, 0.01);
  const ph::Tween hide = label.ScaleTweener();
  ASSERT_TRUE(hide.IsActive());
  label.Show();
  EXPECT_FALSE(hide.IsActive());
  EXPECT_FLOAT_EQ(node.LocalScale().x, 0.0f);  // from its fixed start, not where hide was
  Step(60, 0.01);
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_TRUE(label.IsShown());
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);

  // ... and a show cut short by a hide starts the hide from 1.
  label.Show();
  Step(5, 0.01);
  label.Hide();
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
  Step(31, 0.01);
  EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(AboveTargetDisplayTest, WithoutAnimationShowAndHideSwitchAtOnce) {
  ph::Node& target = MakeTarget("Crowd", {0, 0, 0});
  AboveTargetDisplay& label = MakeLabel("PlainCounter");
  ph::Node& node = label.GetNode();
  label.SetAnimationEnabled(false);
  label.Initialize(target, true);

  label.Show();
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_TRUE(label.IsShown());
  EXPECT_TRUE(label.ScaleTweener().IsEmpty());
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
  label.Hide();
  EXPECT_FALSE(node.ActiveSelf());
  EXPECT_FALSE(label.IsShown());
}

TEST_F(AboveTargetDisplayTest, UninitializedLabelWarnsAndNeitherShowsHidesNorMoves) {
  AboveTargetDisplay& label = MakeLabel("LonelyCounter");
  ph::Node& node = label.GetNode();
  label.Show();
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "LonelyCounter is not initialized"), 1u);
  EXPECT_FALSE(node.ActiveSelf());
  EXPECT_FALSE(label.IsShown());

  node.SetActive(true);  // even when on, an uninitialised label stays put
  label.Rect()->SetAnchor({0.2f, 0.3f});
  Step(3);
  EXPECT_EQ(Anchor(label), glm::vec2(0.2f, 0.3f));
  label.Hide();
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "LonelyCounter is not initialized"), 2u);
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_TRUE(label.ScaleTweener().IsEmpty());
}

TEST_F(AboveTargetDisplayTest, GoneTargetTakesTheLabelAlongOrLeavesItWhereItWas) {
  ph::Node& a = MakeTarget("QueueA", {2, 1, 0});
  ph::Node& b = MakeTarget("QueueB", {-2, 1, 0});
  AboveTargetDisplay& withTarget = MakeLabel("CounterA");
  AboveTargetDisplay& stays = MakeLabel("CounterB");
  withTarget.Initialize(a, true);
  stays.Initialize(b, false);
  withTarget.Show();
  stays.Show();
  Step(2);
  const glm::vec2 last = Anchor(stays);
  ph::Ref<AboveTargetDisplay> withRef(withTarget), staysRef(stays);

  engine->Destroy(a);
  engine->Destroy(b);
  Step(1);  // the targets go at the end of this frame
  EXPECT_TRUE(withRef);
  Step(1);  // the first frame after: the label removes itself
  EXPECT_FALSE(withRef);
  ASSERT_TRUE(staysRef);
  Step(5);
  EXPECT_EQ(Anchor(*staysRef), last);
  EXPECT_TRUE(staysRef->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace ui
