/*
 * Feeds key events to ToggleSoundKey with the settings bar built, and checks that its result, the
 * mute setting, the bar's toggle and the stored value change together.
 */
#include "app/sound_key.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_fixture.h"
#include "framework/audio/audio_settings_manager.h"
#include "platform/ui/toggle.h"
#include "sdl_events.h"
#include "ui/settings_bar_builder.h"
#include "ui/sound_toggle_button.h"

namespace app {
namespace {

using sdl_test::KeyDown;

class SoundKeyTest : public ui::uitest::UiTestFixture {};

TEST_F(SoundKeyTest, MSwitchesTheSoundLikeTheToggleAndStoresIt) {
  ui::BuildSettingsBar(canvas->GetNode());
  Step(1);
  auto& toggle = *engine->FindComponent<ui::SoundToggleButton>(true)->GetToggle();
  // Reads the setting anew at each call, so every check sees the state after the latest key.
  const auto muted = [] { return basalt::AudioSettingsManager::Instance().Settings().Mute(); };

  EXPECT_FALSE(ToggleSoundKey(*engine, KeyDown(SDL_SCANCODE_N)));
  EXPECT_FALSE(muted());
  EXPECT_TRUE(ToggleSoundKey(*engine, KeyDown(SDL_SCANCODE_M)));
  EXPECT_TRUE(muted());
  // The toggle is on when the sound is muted, not when it plays.
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(StoredInt("AudioMasterMuted"), 1);
  // Sent while muted, so a repeat wrongly taken as a press would show as unmuted.
  SDL_Event repeat = KeyDown(SDL_SCANCODE_M);
  repeat.key.repeat = 1;  // a held key switches once
  EXPECT_FALSE(ToggleSoundKey(*engine, repeat));
  EXPECT_TRUE(muted());
  EXPECT_TRUE(ToggleSoundKey(*engine, KeyDown(SDL_SCANCODE_M)));
  EXPECT_FALSE(muted());
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(StoredInt("AudioMasterMuted"), 0);
}

}  // namespace
}  // namespace app
