#include "ui/label_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/counter_view.h"
#include "ui/hud_builder.h"
#include "ui/money_count_view.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

using Box = LabelLayout::Box;

class LabelLayoutTest : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    hud = BuildHud(*engine);
  }

  // A counter whose own point (no offset) shows at viewport point `at`; hidden ones are
  // shown and then hidden again, as a crowd hides its count when it empties.
  CounterView& Counter(const glm::vec2& at, bool shown = true) {
    ph::Node& target = engine->CreateNode("Target" + std::to_string(_targets++));
    target.SetPosition(camera->ViewportToWorldPoint(glm::vec3(at, 10.0f)));
    CounterView& view = *hud.ui->SpawnCounterView();
    view.SetOffset(glm::vec3(0.0f));
    view.Initialize(target, true);
    view.Show();
    if (!shown) view.Hide();
    return view;
  }

  // Plays the show animations out, then lays out as a draw would.
  void Settle() {
    Run(0.5);
    engine->System<ph::ui::UiSystem>().UpdateLayout();
  }

  static Box BoxOf(const AboveTargetDisplay& label) {
    return LabelLayout::CanvasBox(*label.Rect());
  }
  Box Panel(const ph::Node& node) const {
    return LabelLayout::CanvasBox(*node.GetComponent<ph::ui::RectTransform>());
  }

  Hud hud;

 private:
  int _targets = 0;
};

// However the counters fall on the screen, every shown one ends up clear of the others, of
// the money counter and the settings bar, and of the screen's edges, and still close to the
// point it counts (never more than a label's width off).
TEST_F(LabelLayoutTest, ShownCountersKeepClearOfEachOtherThePanelsAndTheEdges) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> at;
  };
  const std::vector<Case> cases = {
      {"a queue's count on the crowd's", {{0.5f, 0.5f}, {0.51f, 0.5f}}},
      {"three in one column", {{0.4f, 0.5f}, {0.4f, 0.53f}, {0.4f, 0.56f}}},
      {"five on one point", {{0.6f, 0.4f}, {0.6f, 0.4f}, {0.6f, 0.4f}, {0.6f, 0.4f}, {0.6f, 0.4f}}},
      {"the stack's count under the money counter", {{0.5f, 0.95f}}},
      {"under the money counter, beside another", {{0.5f, 0.93f}, {0.52f, 0.9f}}},
      {"under the settings bar", {{0.06f, 0.95f}}},
      {"cut at the top edge", {{0.8f, 0.995f}}},
      {"cut at the left and bottom edges", {{0.01f, 0.01f}, {0.03f, 0.02f}}},
  };
  const Box money = Panel(hud.moneyCount->GetNode());
  const Box settings = Panel(hud.settings->GetNode());
  const glm::vec2 screen = hud.canvas->Size();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<CounterView*> views;
    for (const glm::vec2& at : k.at) views.push_back(&Counter(at));
    Settle();
    for (size_t i = 0; i < views.size(); ++i) {
      const Box b = BoxOf(*views[i]);
      EXPECT_FALSE(b.Overlaps(money)) << i;
      EXPECT_FALSE(b.Overlaps(settings)) << i;
      EXPECT_GE(b.min.x, 0.0f) << i;
      EXPECT_GE(b.min.y, 0.0f) << i;
      EXPECT_LE(b.max.x, screen.x) << i;
      EXPECT_LE(b.max.y, screen.y) << i;
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(b.Overlaps(BoxOf(*views[j]))) << i << " on " << j;
      const glm::vec2 nudge = views[i]->Rect()->AnchoredPosition();
      EXPECT_LE(glm::length(nudge), views[i]->Rect()->Size().x) << i;
    }
    for (CounterView* v : views) engine->Destroy(v->GetNode());
    Step(1);
  }
}

// A label that shows nothing (hidden, faded out with its point off the screen, or over
// something switched off, such as a zone behind a gate) takes no room: the counter it would
// have covered stays exactly on its point.
TEST_F(LabelLayoutTest, HiddenAndOffScreenLabelsTakeNoRoom) {
  CounterView& queue = Counter({0.5f, 0.5f});
  Counter({0.5f, 0.5f}, false);
  CounterView& offScreen = Counter({0.5f, 0.5f});
  Settle();
  EXPECT_NE(offScreen.Rect()->AnchoredPosition(), glm::vec2(0.0f));  // both shown: one moves
  offScreen.Target()->SetPosition(camera->ViewportToWorldPoint({1.4f, 0.5f, 10.0f}));
  CounterView& switchedOff = Counter({0.5f, 0.5f});
  switchedOff.Target()->SetActive(false);
  Settle();
  ASSERT_FALSE(offScreen.OnScreen());
  EXPECT_FALSE(switchedOff.OnScreen());
  EXPECT_EQ(queue.Rect()->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_EQ(offScreen.Rect()->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_EQ(switchedOff.Rect()->AnchoredPosition(), glm::vec2(0.0f));
  // Switched on again, it shows and is placed like any other.
  switchedOff.Target()->SetActive(true);
  Settle();
  EXPECT_TRUE(switchedOff.OnScreen());
  EXPECT_FALSE(BoxOf(switchedOff).Overlaps(BoxOf(queue)));
  // The anchor itself is never moved: it is the point the world puts the label at.
  EXPECT_EQ(queue.Rect()->AnchorMin(), glm::vec2(0.5f, 0.5f));
}

// A count that appears where another is shrinking away (a crowd handed over while the stack's
// count comes up) keeps its place; the leaving one steps aside until it is gone.
TEST_F(LabelLayoutTest, ALabelShrinkingAwayStepsAsideForOneThatShows) {
  CounterView& leaving = Counter({0.5f, 0.5f});
  Settle();
  leaving.Hide();
  CounterView& coming = Counter({0.5f, 0.5f});
  Run(0.1);
  engine->System<ph::ui::UiSystem>().UpdateLayout();
  ASSERT_TRUE(leaving.GetNode().ActiveInHierarchy());  // still drawn, shrinking
  EXPECT_EQ(coming.Rect()->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_FALSE(BoxOf(leaving).Overlaps(BoxOf(coming)));
}

// With no free place anywhere (a panel as wide as the screen below, the money counter above: a
// large UI scale), a label whose own place lies under a panel fades out rather than lie there;
// the goal arrow, which always shows, keeps its place, and so does a label boxed in only by
// other labels.
TEST_F(LabelLayoutTest, ALabelWithNoFreePlaceStepsBackRatherThanLieUnderAPanel) {
  const Box bounds{{0, 0}, {100, 100}};
  const Box widePanel{{-10, -10}, {110, 60}}, counter{{20, 60}, {80, 110}};
  const Box underCounter{{40, 70}, {60, 90}};
  struct Case {
    const char* what;
    std::vector<Box> obstacles, wanted;
    LabelLayout::Rules rule;
    bool steppedBack;
  };
  const std::vector<Case> cases = {
      {"under the counter, boxed in", {widePanel, counter}, {underCounter}, {}, true},
      {"the goal arrow there", {widePanel, counter}, {underCounter}, {.alwaysShown = true}, false},
      {"room beside the counter", {counter}, {underCounter}, {}, false},
      {"boxed in by a label only", {}, {{{10, 5}, {90, 95}}, {{10, 5}, {90, 95}}}, {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<LabelLayout::Rules> rules(k.wanted.size(), k.rule);
    const auto placed = LabelLayout::Place(k.wanted, k.obstacles, bounds, {}, rules);
    ASSERT_EQ(placed.size(), k.wanted.size());
    EXPECT_EQ(placed.back().steppedBack, k.steppedBack);
    if (!placed.back().steppedBack)
      for (const Box& o : k.obstacles)
        if (!k.rule.alwaysShown)
          EXPECT_FALSE(k.wanted.back().Moved(placed.back().move).Overlaps(o));
  }
  EXPECT_TRUE(hud.ui->ArrowIndicator()->AlwaysShown());
  EXPECT_FALSE(hud.ui->SpawnUpgradeText()->AlwaysShown());
  EXPECT_FALSE(Counter({0.5f, 0.5f}).AlwaysShown());
}

// The whole HUD draws after (over) the world labels: in the draw order (depth first, a node
// before its children) every graphic of a label comes before every graphic of the overlay,
// labels spawned after the HUD was built included.
TEST_F(LabelLayoutTest, WorldLabelsDrawUnderEveryPanelOfTheHud) {
  Counter({0.5f, 0.9f});
  hud.ui->SpawnUpgradeText();
  std::vector<bool> isLabel;
  auto walk = [&](auto&& self, const ph::Node& n, bool inLabel) -> void {
    inLabel = inLabel || n.GetComponent<AboveTargetDisplay>() != nullptr;
    for (size_t i = 0; i < n.GetComponents<ph::ui::Graphic>().size(); ++i)
      isLabel.push_back(inLabel);
    for (const auto& child : n.Children()) self(self, *child, inLabel);
  };
  walk(walk, hud.canvas->GetNode(), false);
  const auto firstPanel = std::find(isLabel.begin(), isLabel.end(), false);
  ASSERT_NE(firstPanel, isLabel.begin());  // there are labels
  ASSERT_NE(firstPanel, isLabel.end());    // and panels
  EXPECT_EQ(std::find(firstPanel, isLabel.end(), true), isLabel.end());
}

}  // namespace
}  // namespace ui
