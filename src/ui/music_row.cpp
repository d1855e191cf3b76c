/*
 * Adds a settings row whose closures read and flip the music switch when called.
 */
#include "ui/music_row.h"

#include "ui/pause_menu.h"
#include "ui/settings_switches.h"

namespace ui {

void AddMusicRow(PauseMenu& menu) {
  menu.AddSettingsRow(
      {"Music", [] { return MusicOn() ? "On" : "Off"; }, [] { SetMusicOn(!MusicOn()); }});
}

}  // namespace ui
