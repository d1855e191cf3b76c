#pragma once
// controls.json in the data folder: the player's own key bindings, one entry per action,
// each a list of one to four of SDL's key names (the keys' positions on a US keyboard):
//
//   {"moveUp": ["W", "Up"], "pause": ["Escape"], "speedX4": ["3", "Keypad 3"]}
//
// Actions left out keep their default keys. The file is checked against
// assets/schemas/Controls.schema.json; a bad entry (not a list, a key SDL does not know) is one
// error line naming it and costs only that entry, which keeps its defaults; an unknown action
// is one warning. Changes made in the pause menu write the whole file, atomically (a new file
// renamed over the old), so a crash leaves the old or the new one, never half of one.

#include <filesystem>
#include <string>

namespace ph {
class KeyBindings;
}

namespace app {

inline constexpr const char* kControlsFileName = "controls.json";

// Applies the file's entries to `bindings` (which should hold the defaults). A missing file is
// no fault: the defaults stand.
void ReadControls(const std::filesystem::path& file, ph::KeyBindings& bindings);

std::string ControlsJson(const ph::KeyBindings& bindings);
// False with `error` set when the file cannot be written; the old one then stays as it was.
bool WriteControls(const std::filesystem::path& file, const ph::KeyBindings& bindings,
                   std::string& error);

}  // namespace app
