/*
 * Feeds made-up SDL key events to HandleOverlayKeys and checks both its return value, which tells
 * whether the key was taken, and the effect on the flow overlay and the accessibility settings.
 * The steps of the one test build on each other, so the order of the key presses matters.
 */
#include "app/overlay_keys.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_fixture.h"
#include "park/flow_meter.h"
#include "platform/core/node.h"
#include "platform/input/key_bindings.h"
#include "sdl_events.h"
#include "ui/accessibility_settings.h"
#include "ui/flow_overlay.h"

namespace app {
namespace {

using sdl_test::KeyDown;

class OverlayKeysTest : public ui::uitest::UiTestFixture {};

TEST_F(OverlayKeysTest, TheBoundKeysSwitchTheOverlayAndStepTheSettings) {
  auto& meter = engine->CreateNode("FlowMeter").AddComponent<park::FlowMeter>();
  auto& overlay = canvas->GetNode().AddComponent<ui::FlowOverlay>();
  overlay.Setup(ph::Ref<park::FlowMeter>(meter), ph::Ref<ph::Node>(Views()));
  auto& settings = ui::AccessibilitySettings::Of(*engine);
  Step(1);

  // N is bound to none of these actions, so the call must report the event as not taken.
  EXPECT_FALSE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_N)));
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_TAB)));
  EXPECT_TRUE(overlay.IsShown());
  SDL_Event held = KeyDown(SDL_SCANCODE_TAB);
  held.key.repeat = 1;  // a held key switches once
  EXPECT_FALSE(HandleOverlayKeys(*engine, held));
  EXPECT_TRUE(overlay.IsShown());
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_F6)));
  EXPECT_TRUE(settings.HighContrast());
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_F8)));
  EXPECT_EQ(settings.ScalePercent(), 125);
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_F7)));
  // Two presses bring 125 down to 75, so each press is a further step, not a switch between two
  // sizes.
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_F7)));
  EXPECT_EQ(settings.ScalePercent(), 75);

  // Bound elsewhere, the old key does nothing and the new one does the job.
  engine->System<ph::KeyBindings>().SetKeys(ph::KeyAction::FlowOverlay, {SDL_SCANCODE_O});
  // SetKeys replaces the action's keys instead of adding to them, so Tab is refused and the
  // overlay stays shown until O hides it.
  EXPECT_FALSE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_TAB)));
  EXPECT_TRUE(overlay.IsShown());
  EXPECT_TRUE(HandleOverlayKeys(*engine, KeyDown(SDL_SCANCODE_O)));
  EXPECT_FALSE(overlay.IsShown());
}

}  // namespace
}  // namespace app
