#pragma once
// The pause menu's volume rows: "Master volume" (every sound), "Music volume" and "Effects
// volume" (the effects and the park's ambience), each shown in per cent. "-" and "+" (or the
// left and right keys on the highlighted row) step a tenth down and up; a click on the value
// (or Enter) steps up too, and stays at 100 %. Each change is heard and stored at once.

namespace ui {

class PauseMenu;

void AddVolumeRows(PauseMenu& menu);

}  // namespace ui
