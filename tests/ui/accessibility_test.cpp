#include <gtest/gtest.h>

#include <vector>

#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/accessibility_rows.h"
#include "ui/accessibility_settings.h"
#include "ui/high_contrast_style.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"
#include "ui/ui_scale_follower.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class AccessibilityTest : public uitest::UiTestFixture {
 protected:
  AccessibilitySettings& Settings() { return AccessibilitySettings::Of(*engine); }

  // A label as the HUD makes them: a text with its soft shadow, under a root.
  ph::Node& MakeLabel(const char* name) {
    auto& root = ph::ui::CreateElement(Views(), name);
    root.SetSizeDelta({200, 60});
    auto& text = ph::ui::CreateElement(root.GetNode(), "Text");
    text.GetNode().AddComponent<ph::ui::Text>("3/10", 40);
    text.GetNode().AddComponent<ph::ui::ShadowEffect>(shadow, glm::vec2(3, -4));
    root.GetNode().AddComponent<HighContrastStyle>();
    return root.GetNode();
  }
  static std::vector<ph::ui::ShadowEffect*> Shadows(ph::Node& label) {
    return label.FindChild("Text")->GetComponents<ph::ui::ShadowEffect>();
  }
  static int Enabled(const std::vector<ph::ui::ShadowEffect*>& shadows) {
    int n = 0;
    for (auto* s : shadows) n += s->Enabled();
    return n;
  }

  const glm::vec4 shadow{0, 0, 0, 0.55f};
};

TEST_F(AccessibilityTest, UiScaleIsStoredClampedAndSizesTheWholeCanvas) {
  EXPECT_EQ(Settings().ScalePercent(), 100);
  canvas->GetNode().AddComponent<UiScaleFollower>();
  auto& box = ph::ui::CreateElement(canvas->GetNode(), "Box");
  box.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
  // 1280 x 720 against the 1920 x 1080 layout: two thirds at 100 %.
  const float base = canvas->ScaleFactor();
  EXPECT_NEAR(base, 2.0f / 3.0f, 1e-4f);

  struct Case {
    int asked, kept;
  };
  for (const Case& c : {Case{200, 200}, Case{250, 200}, Case{60, 75}, Case{125, 125}}) {
    Settings().SetScalePercent(c.asked);
    EXPECT_EQ(Settings().ScalePercent(), c.kept) << c.asked;
    EXPECT_EQ(StoredInt(AccessibilitySettings::kUiScaleKey), c.kept) << c.asked;
    EXPECT_NEAR(canvas->ScaleFactor(), base * static_cast<float>(c.kept) / 100.0f, 1e-4f);
    // The screen is still the screen: the canvas has fewer units where they are larger.
    EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), 1280.0f, 0.01f);
  }
  // Steps of 25 stop at the ends.
  Settings().SetScalePercent(100);
  for (int i = 0; i < 6; ++i) Settings().StepScale(1);
  EXPECT_EQ(Settings().ScalePercent(), 200);
  for (int i = 0; i < 9; ++i) Settings().StepScale(-1);
  EXPECT_EQ(Settings().ScalePercent(), 75);
}

TEST_F(AccessibilityTest, AStoredValueIsReadBackAndAnEditedOneClamped) {
  basalt::PrefsBackend::Get().SetInt(AccessibilitySettings::kUiScaleKey, 500);
  basalt::PrefsBackend::Get().SetInt(AccessibilitySettings::kHighContrastKey, 1);
  EXPECT_EQ(Settings().ScalePercent(), 200);
  EXPECT_TRUE(Settings().HighContrast());
  // A canvas made after the setting starts at its size.
  canvas->GetNode().AddComponent<UiScaleFollower>();
  EXPECT_NEAR(canvas->ScaleFactor(), 4.0f / 3.0f, 1e-4f);
}

TEST_F(AccessibilityTest, HighContrastRingsTheTextsOfALabelAndGivesThemBack) {
  ph::Node& label = MakeLabel("Counter");
  Step(1);
  ASSERT_EQ(Shadows(label).size(), 9u);
  EXPECT_EQ(Enabled(Shadows(label)), 1);
  EXPECT_EQ(Shadows(label)[0]->EffectColor(), shadow);

  Settings().SetHighContrast(true);
  EXPECT_EQ(StoredInt(AccessibilitySettings::kHighContrastKey), 1);
  EXPECT_EQ(Enabled(Shadows(label)), 9);
  for (auto* s : Shadows(label)) EXPECT_EQ(s->EffectColor(), HighContrastStyle::kOutline);
  // A label made while it is on starts high-contrast; its outline is made once.
  ph::Node& later = MakeLabel("Later");
  Step(1);
  EXPECT_EQ(Enabled(Shadows(later)), 9);

  Settings().SetHighContrast(false);
  EXPECT_EQ(StoredInt(AccessibilitySettings::kHighContrastKey), 0);
  for (ph::Node* l : {&label, &later}) {
    EXPECT_EQ(Enabled(Shadows(*l)), 1);
    EXPECT_EQ(Shadows(*l)[0]->EffectColor(), shadow);
    EXPECT_EQ(Shadows(*l).size(), 9u);
  }
}

TEST_F(AccessibilityTest, ThePauseMenuRowsStepTheSettingsAndTheMenuGrowsWithThem) {
  PauseMenu& menu = BuildPauseMenu(*engine);
  AddAccessibilityRows(menu, *engine);
  Step(1);
  menu.Open();
  menu.ShowPage(PauseMenu::Page::Settings);
  const auto* menuCanvas = menu.GetNode().GetComponentInParent<ph::ui::Canvas>();
  ASSERT_NE(menuCanvas, nullptr);
  const float base = menuCanvas->ScaleFactor();
  EXPECT_EQ(menu.RowValue("UI scale"), "100 %");
  for (const char* expected : {"125 %", "150 %", "175 %", "200 %", "200 %"}) {
    ASSERT_TRUE(menu.ClickRow("UI scale"));
    EXPECT_EQ(menu.RowValue("UI scale"), expected) << "a click steps up and stops at the top";
  }
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(menu.StepRow("UI scale", -1));
  EXPECT_EQ(StoredInt(AccessibilitySettings::kUiScaleKey), 125);
  // The HUD takes the whole 125 %; the menu's panel (1000 of the layout's 1080 high) grows only
  // until it fills the screen's height, so Back stays on it.
  canvas->GetNode().AddComponent<UiScaleFollower>();
  EXPECT_NEAR(canvas->ScaleFactor(), base * 1.25f, 1e-4f);
  EXPECT_NEAR(menuCanvas->ScaleFactor(), base * 1.08f, 1e-4f);
  ph::Node* panel = menu.GetNode().FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  const ph::Rect r = panel->GetComponent<ph::ui::RectTransform>()->ScreenRect();
  EXPECT_GE(r.y, -0.5f);
  EXPECT_LE(r.y + r.height, 720.5f);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(menu.StepRow("UI scale", -1));
  EXPECT_EQ(menu.RowValue("UI scale"), "75 %");
  EXPECT_NEAR(menuCanvas->ScaleFactor(), base * 0.75f, 1e-4f);
  // Its "-" and "+" stop at the ends.
  EXPECT_FALSE(menu.StepRow("High contrast", 1));
  ASSERT_TRUE(menu.StepRow("UI scale", -1));
  EXPECT_EQ(menu.RowValue("UI scale"), "75 %");
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(menu.StepRow("UI scale", 1));
  EXPECT_EQ(menu.RowValue("UI scale"), "200 %");
  EXPECT_EQ(StoredInt(AccessibilitySettings::kUiScaleKey), 200);
  ASSERT_TRUE(menu.StepRow("UI scale", -1));
  EXPECT_EQ(menu.RowValue("UI scale"), "175 %");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(menu.StepRow("UI scale", -1));  // 125 %
  EXPECT_NEAR(menuCanvas->ScaleFactor(), base * 1.08f, 1e-4f);

  EXPECT_EQ(menu.RowValue("High contrast"), "Off");
  ASSERT_TRUE(menu.ClickRow("High contrast"));
  EXPECT_EQ(menu.RowValue("High contrast"), "On");
  EXPECT_TRUE(Settings().HighContrast());
  // Without a park there is no overlay to switch: the row says so and its click does nothing.
  EXPECT_EQ(menu.RowValue("Flow overlay"), "Off");
  EXPECT_TRUE(menu.ClickRow("Flow overlay"));
  EXPECT_EQ(menu.RowValue("Flow overlay"), "Off");
}

}  // namespace
}  // namespace ui
