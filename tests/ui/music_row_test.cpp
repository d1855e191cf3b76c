/*
 * Checks the pause menu's music row against the real audio managers. The menu is built first and
 * the row added to it; each click goes through the menu by the row's name, and the test then
 * compares the row's text, the group's mute flag and the stored value.
 */
#include "ui/music_row.h"

#include <gtest/gtest.h>

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class MusicRowTest : public uitest::UiTestFixture {};

// The row switches the music alone, and the choice is stored for the next run.
TEST_F(MusicRowTest, SwitchesTheMusicGroupAndNotTheMasterAndStoresIt) {
  PauseMenu& menu = BuildPauseMenu(*engine);
  AddMusicRow(menu);
  Step(1);
  const basalt::IAudioGroup& music = *basalt::AudioGroupManager::Instance().MusicGroup();
  const auto& master = basalt::AudioSettingsManager::Instance().Settings();
  EXPECT_EQ(menu.RowValue("Music"), "On");

  ASSERT_TRUE(menu.ClickRow("Music"));
  EXPECT_EQ(menu.RowValue("Music"), "Off");
  EXPECT_TRUE(music.Settings().Mute());
  EXPECT_FALSE(master.Mute());
  EXPECT_EQ(StoredInt("AudioMusicMuted"), 1);
  // The Sound row still reads On, so muting the music has not leaked into the master's row either.
  EXPECT_EQ(menu.RowValue("Sound"), "On");

  ASSERT_TRUE(menu.ClickRow("Music"));
  EXPECT_EQ(menu.RowValue("Music"), "On");
  EXPECT_FALSE(music.Settings().Mute());
  EXPECT_EQ(StoredInt("AudioMusicMuted"), 0);
}

}  // namespace
}  // namespace ui
