/*
 * Sends pointer presses through the engine's UiInput at a button in the middle of the canvas, and
 * compares the clicks a subscriber counts with the haptic calls the fixture recorded. The two
 * tallies are separate because a click can happen without a vibration. Both tests step one frame
 * after building their nodes, before the first press.
 */
#include "ui/button_click_impact.h"

#include <gtest/gtest.h>

#include "framework/data/prefs_backend.h"
#include "framework/vibro/vibro_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class ButtonClickImpactTest : public uitest::UiTestFixture {
 protected:
  // Down and up at the same point with no frame between them, so the counts can be checked as soon
  // as this returns. Points are window pixels: in the 1280 x 720 window (640, 360) is the centre,
  // where both tests put their button.
  void Click(glm::vec2 screenPoint) {
    auto& input = engine->System<ph::ui::UiInput>();
    input.PointerDown(screenPoint);
    input.PointerUp(screenPoint);
  }
};

TEST_F(ButtonClickImpactTest, EveryClickOfTheButtonAsksForALightImpact) {
  auto& rect = ph::ui::CreateElement(canvas->GetNode(), "SettingsButton");
  rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  rect.GetNode().AddComponent<ph::ui::Image>();
  auto& button = rect.GetNode().AddComponent<ph::ui::Button>();
  rect.GetNode().AddComponent<ButtonClickImpact>();
  int clicks = 0;
  auto sub = button.OnClick().Subscribe([&] { ++clicks; });
  Step(1);

  Click({640, 360});
  Click({640, 360});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(haptics->Calls(), (std::vector<ph::HapticKind>{ph::HapticKind::LightImpact,
                                                           ph::HapticKind::LightImpact}));

  Click({100, 100});  // beside the button: no click, no vibration
  button.SetInteractable(false);
  Click({640, 360});
  // The recorded calls add up over the whole test, so a size still at 2 means neither the miss nor
  // the press on the disabled button added one.
  EXPECT_EQ(haptics->Calls().size(), 2u);

  // The user's switch is the vibration service's business: off, nothing reaches the device.
  button.SetInteractable(true);
  basalt::VibroManager::Instance().SetEnabled(false);
  Click({640, 360});
  // The third click did land, so the unchanged call count below comes from the switch and not from
  // a missed press.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(haptics->Calls().size(), 2u);
}

// Only the button on its own node counts: a panel carrying the component does not vibrate
// for the buttons inside it.
TEST_F(ButtonClickImpactTest, WithoutAButtonOnItsNodeItDoesNothing) {
  auto& panel = ph::ui::CreateElement(canvas->GetNode(), "Panel").Stretch();
  panel.GetNode().AddComponent<ButtonClickImpact>();
  auto& inner = ph::ui::CreateElement(panel.GetNode(), "CloseButton");
  inner.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  inner.GetNode().AddComponent<ph::ui::Image>();
  auto& button = inner.GetNode().AddComponent<ph::ui::Button>();
  int clicks = 0;
  auto sub = button.OnClick().Subscribe([&] { ++clicks; });
  Step(1);
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(haptics->Calls().empty());
}

}  // namespace
}  // namespace ui
