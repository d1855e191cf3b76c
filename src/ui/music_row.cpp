#include "ui/music_row.h"

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "ui/pause_menu.h"

namespace ui {

void AddMusicRow(PauseMenu& menu) {
  menu.AddSettingsRow(
      {"Music",
       [] {
         basalt::IAudioGroup* music = basalt::AudioGroupManager::Instance().MusicGroup();
         return music && music->Settings().Mute() ? "Off" : "On";
       },
       [] {
         basalt::IAudioGroup* music = basalt::AudioGroupManager::Instance().MusicGroup();
         if (music) basalt::AudioContainerExtensions::SetMute(music, !music->Settings().Mute());
       }});
}

}  // namespace ui
