#include "platform/ui/ui_input.h"
#include "platform/input/pointer_state.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "ui_test_util.h"

namespace ph::ui {
namespace {

// At 1920 x 1080 canvas units are screen pixels.
struct InputFixture : UiFixture {
  InputFixture() : UiFixture({1920, 1080}), input(engine.System<UiInput>()) {}

  Button& MakeButton(Node& parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                     int* clicks) {
    auto& rt = CreateElement(parent, name).Place({0, 0}, {0.5f, 0.5f}, centre, size);
    rt.GetNode().AddComponent<Image>(glm::vec4(1));
    auto& b = rt.GetNode().AddComponent<Button>();
    subs.push_back(b.OnClick().Subscribe([clicks] { ++*clicks; }));
    return b;
  }
  void Click(glm::vec2 p) {
    input.PointerDown(p);
    input.PointerUp(p);
  }

  UiInput& input;
  std::vector<Subscription> subs;
};

TEST(UiInput, ClickNeedsPressAndReleaseOverTheSameButton) {
  InputFixture f;
  int a = 0, b = 0;
  Button& left = f.MakeButton(f.Root(), "a", {300, 300}, {200, 100}, &a);
  f.MakeButton(f.Root(), "b", {600, 300}, {200, 100}, &b);

  f.Click({300, 300});
  EXPECT_EQ(a, 1);
  f.input.PointerDown({300, 300});
  EXPECT_TRUE(left.IsPressed());
  EXPECT_EQ(left.TargetGraphic()->StateTint(), left.Colors().pressed);
  f.input.PointerUp({600, 300});    // dragged onto the other button
  f.input.PointerDown({900, 300});  // pressed beside both, released on one
  f.input.PointerUp({300, 300});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(left.IsPressed());
  EXPECT_EQ(left.TargetGraphic()->StateTint(), left.Colors().normal);

  left.SetInteractable(false);
  f.Click({300, 300});
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(f.input.IsPointerOverUi({300, 300}));  // still catches the press
  EXPECT_FALSE(f.input.IsPointerOverUi({900, 300}));
}

TEST(UiInput, TopmostElementWinsAndGroupsDecideWhatFallsThrough) {
  InputFixture f;
  int under = 0, over = 0;
  f.MakeButton(f.Root(), "under", {500, 500}, {300, 300}, &under);
  auto& panel =
      CreateElement(f.Root(), "panel").Place({0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 200});
  auto& group = panel.GetNode().AddComponent<CanvasGroup>();
  Button& top = f.MakeButton(panel.GetNode(), "over", {100, 100}, {200, 200}, &over);

  f.Click({500, 500});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  f.Click({380, 380});  // outside the top one, inside the lower one
  EXPECT_EQ(under, 1);

  struct Case {
    bool interactable, blocks;
    float alpha;
    int over, under;
    bool overUi;
  };
  const Case cases[] = {
      {false, true, 1, 0, 0, true},  // switched off but still in the way
      {true, false, 1, 0, 1, true},  // rays pass through to the button below
      {true, true, 0, 1, 0, true},   // invisible, yet it still takes the click
  };
  for (const Case& c : cases) {
    group.SetInteractable(c.interactable);
    group.SetBlocksRaycasts(c.blocks);
    group.SetAlpha(c.alpha);
    over = under = 0;
    f.Click({500, 500});
    SCOPED_TRACE(testing::Message() << c.interactable << c.blocks << c.alpha);
    EXPECT_EQ(over, c.over);
    EXPECT_EQ(under, c.under);
    EXPECT_EQ(f.input.IsPointerOverUi({500, 500}), c.overUi);
  }

  // Groups nest: an inner interactable group cannot undo an outer one, alphas multiply.
  group.SetInteractable(false);
  group.SetBlocksRaycasts(true);
  group.SetAlpha(0.5f);
  auto& inner = top.GetNode().AddComponent<CanvasGroup>(0.5f, true);
  EXPECT_FALSE(top.IsInteractable());
  EXPECT_FLOAT_EQ(GroupStateAt(top.GetNode()).alpha, 0.25f);
  inner.SetIgnoreParentGroups(true);
  EXPECT_TRUE(top.IsInteractable());

  // A switched-off node catches nothing.
  panel.GetNode().SetActive(false);
  over = under = 0;
  f.Click({500, 500});
  EXPECT_EQ(under, 1);
}

TEST(UiInput, LabelsLetPressesThroughAndLaterSiblingsLieOnTop) {
  InputFixture f;
  auto& label = CreateElement(f.Root(), "label").Place({0, 0}, {0.5f, 0.5f}, {200, 200}, {300, 80});
  label.GetNode().AddComponent<Text>("12/20", 40);
  EXPECT_FALSE(f.input.IsPointerOverUi({200, 200}));  // texts are no raycast targets

  auto& first =
      CreateElement(f.Root(), "first").Place({0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 100});
  auto& a = first.GetNode().AddComponent<Image>();
  auto& second =
      CreateElement(f.Root(), "second").Place({0, 0}, {0.5f, 0.5f}, {200, 200}, {100, 100});
  auto& b = second.GetNode().AddComponent<Image>();
  UiSystem& ui = f.engine.System<UiSystem>();
  EXPECT_EQ(ui.Raycast({200, 200}), &b);
  b.SetRaycastTarget(false);
  EXPECT_EQ(ui.Raycast({200, 200}), &a);

  // A radial timer catches the pointer only where it is filled.
  a.SetFillMethod(FillMethod::Radial360);
  a.SetFillOrigin(FillOrigin::Top);
  a.SetFillAmount(0.25f);  // the top-right quarter
  EXPECT_EQ(ui.Raycast({230, 230}), &a);
  EXPECT_EQ(ui.Raycast({170, 230}), nullptr);
  EXPECT_EQ(ui.Raycast({230, 170}), nullptr);
}

TEST(Toggle, ClickFlipsAndRaisesTheNewValue) {
  InputFixture f;
  auto& rt = CreateElement(f.Root(), "sound").Place({0, 0}, {0.5f, 0.5f}, {100, 100}, {80, 80});
  rt.GetNode().AddComponent<Image>();
  auto& check = CreateElement(rt.GetNode(), "check").Stretch(10).GetNode().AddComponent<Image>();
  auto& toggle = rt.GetNode().AddComponent<Toggle>();
  toggle.SetCheckGraphic(&check);
  std::vector<bool> seen;
  auto sub = toggle.OnValueChanged().Subscribe([&](bool on) { seen.push_back(on); });

  EXPECT_FALSE(check.Enabled());
  toggle.SetIsOnWithoutNotify(true);  // restoring a stored state says nothing
  EXPECT_TRUE(check.Enabled());
  f.Click({100, 100});  // on the check mark, which belongs to the toggle
  f.Click({100, 100});
  toggle.SetIsOn(true);  // no change, no event
  toggle.SetIsOn(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(check.Enabled());
}

// The input layer's pointer reaches the UI in the same frame.
TEST(UiInput, FollowsThePointerStateOfTheFrame) {
  InputFixture f;
  int clicks = 0;
  f.MakeButton(f.Root(), "go", {300, 300}, {200, 100}, &clicks);
  f.input.FollowPointerState();
  auto& pointer = f.engine.System<PointerState>();
  pointer.Press({300, 300});
  f.engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(f.input.Pressed(), nullptr);
  pointer.Release({310, 290});
  f.engine.Step(1.0 / 60);
  EXPECT_EQ(clicks, 1);
  // Window units run down from the top: (300, 780) is the screen point (300, 300).
  EXPECT_TRUE(f.input.IsWindowPointOverUi({300, 780}));
  EXPECT_FALSE(f.input.IsWindowPointOverUi({300, 300}));
}

}  // namespace
}  // namespace ph::ui
