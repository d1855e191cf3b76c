#pragma once
// The pause menu's "Music" row: switches the music on and off apart from the other sounds
// (the "Music" group's mute, which the audio settings store), where "Sound" is the master.

namespace ui {

class PauseMenu;

void AddMusicRow(PauseMenu& menu);

}  // namespace ui
