#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/arrow_indicator.h"
#include "ui/counter_view.h"
#include "ui/hud_builder.h"
#include "ui/money_count_view.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

using UIManagerTest = uitest::UiTestFixture;

TEST_F(UIManagerTest, SpawnedLabelsWaitSwitchedOffUnderTheContainerUntilTheirOwnerShowsThem) {
  Hud hud = BuildHud(*engine);
  ASSERT_NE(hud.ui, nullptr);
  // The HUD's own upgrade panel, the one the park's stations open.
  ASSERT_NE(hud.ui->UpgradePanel(), nullptr);
  EXPECT_EQ(hud.ui->GetUpgradePanel(), hud.ui->UpgradePanel());
  ph::Node& views = *hud.ui->ViewsContainer();
  // The tutorial's edge arrow waits switched off among the labels.
  ASSERT_NE(hud.ui->ArrowIndicator(), nullptr);
  EXPECT_EQ(hud.ui->GetArrowIndicator(),
            static_cast<park::IArrowIndicator*>(hud.ui->ArrowIndicator()));
  EXPECT_EQ(hud.ui->ArrowIndicator()->GetNode().Parent(), &views);
  EXPECT_FALSE(hud.ui->ArrowIndicator()->GetNode().ActiveSelf());

  CounterView* counter = hud.ui->SpawnCounterView();
  AboveTargetDisplay* upgrade = hud.ui->SpawnUpgradeText();
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(dynamic_cast<CounterView*>(upgrade), nullptr);
  for (AboveTargetDisplay* label : {static_cast<AboveTargetDisplay*>(counter), upgrade}) {
    EXPECT_EQ(label->GetNode().Parent(), &views);
    EXPECT_FALSE(label->GetNode().ActiveSelf());
    EXPECT_FALSE(label->IsInitialized());
    EXPECT_EQ(label->GetCamera(), camera);
  }
  EXPECT_NE(hud.ui->SpawnCounterView(), counter);  // a fresh one each time
  EXPECT_EQ(views.ChildCount(), 4u);

  // The crowd's use of it: initialise with its point, show, count.
  ph::Node& crowdPoint = engine->CreateNode("CrowdPoint");
  counter->Initialize(crowdPoint, true);
  counter->Show();
  counter->UpdateText(3, 10);
  Run(0.5);
  EXPECT_TRUE(counter->GetNode().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(counter->GetNode().LocalScale().x, 1.0f);
  EXPECT_EQ(counter->CountDisplay()->GetText(), "3/10");
  // Placed with the template's offset above the point.
  EXPECT_NEAR(counter->Rect()->AnchorMin().y, camera->WorldToViewportPoint(glm::vec3(0, 2.0f, 0)).y,
              1e-5f);

  ph::Ref<CounterView> ref(counter);
  engine->Destroy(crowdPoint);
  Step(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(views.ChildCount(), 3u);
}

TEST_F(UIManagerTest, UnwiredOrWrongTemplatesGiveNoLabelAndSayWhy) {
  ph::Node& node = engine->CreateNode("UI");
  UIManager& ui = node.AddComponent<UIManager>();
  EXPECT_EQ(ui.SpawnCounterView(), nullptr);
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error,
                           "UI: cannot spawn a counter view, its template or the views container "
                           "is not set"));

  ui.SetViewsContainer(Views());
  ui.SetCounterViewTemplate(UpgradeTextTemplate("NotACounter"));
  EXPECT_EQ(ui.SpawnCounterView(), nullptr);
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error,
                           "UI: the counter view template \"NotACounter\" has no counter view"));
  Step(1);
  EXPECT_EQ(Views().ChildCount(), 0u);
  // An upgrade label may come from any label template, a counter view's included.
  ui.SetUpgradeTextTemplate(CounterViewTemplate());
  EXPECT_NE(ui.SpawnUpgradeText(), nullptr);
}

TEST_F(UIManagerTest, HudMoneyCounterSitsAtTheTopAndStartsFromTheWallet) {
  Hud hud = BuildHud(*engine);
  ASSERT_NE(hud.moneyCount, nullptr);
  Step(1);
  ASSERT_NE(hud.moneyCount->CountDisplay(), nullptr);
  // No level hub in this scene: the counter says so and stays blank.
  EXPECT_TRUE(log.Contains(ph::LogLevel::Error,
                           "MoneyCounter: no LevelManager in the scene, the money counter stays "
                           "blank"));
  const ph::Rect r = hud.moneyCount->GetNode().GetComponent<ph::ui::RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.x + r.width / 2, 640.0f, 1.0f);
  EXPECT_NEAR(r.y + r.height, 720.0f - 36.0f * 720.0f / 1080.0f, 2.0f);
}

}  // namespace
}  // namespace ui
