#pragma once
// A replay: the input of one session as change points in time, with the random seed, so that
// the same build plays the same session again. On disk it is JSON (the README documents it):
//
//   {"seed": 7, "level": "park", "duration": 3.0, "input": [
//     {"at": 0.0, "horizontal": 1, "vertical": 0},
//     {"at": 1.5, "pointer": "press", "x": 640, "y": 360},
//     {"at": 1.6, "pointer": "release", "x": 640, "y": 360},
//     {"at": 2.0, "speed": 4},
//     {"at": 5.0, "paused": true},
//     {"at": 6.0, "sound": false},
//     {"at": 6.5, "musicVolume": 0.7},
//     {"at": 7.0, "uiScale": 150},
//     {"at": 8.0, "upgrade": 2}]}
//
// Times are seconds on the unscaled game clock since the start of the run: it keeps running
// while the game is paused, so taps on a pause menu keep their own frames. Pointer positions
// are screen pixels from the bottom-left, as game code reads them from ph::PointerState.
// The game speed (x1 unless an entry says otherwise), the pause menu's opening and closing, the
// sound, vibration and music switches, the three volumes, the UI size, high contrast and the flow
// overlay, and the upgrade panel's buttons pressed by keys are entries too, as the keys and menu
// rows that change them are not otherwise in the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

struct ReplayEntry {
  enum class Kind {
    Axes,
    Press,
    Move,
    Release,
    Speed,
    Pause,
    Sound,
    Vibration,
    Music,
    HighContrast,
    FlowOverlay,
    UiScale,
    Upgrade,
    MasterVolume,
    MusicVolume,
    EffectsVolume
  };
  double at = 0;
  Kind kind = Kind::Axes;
  glm::vec2 axes{0.0f};      // (horizontal, vertical) for Axes
  glm::vec2 position{0.0f};  // for the pointer kinds
  int speed = 1;             // for Speed: 1, 2 or 4
  bool paused = false;       // for Pause
  bool on = true;            // for the switches: Sound, Vibration, Music, HighContrast, FlowOverlay
  int percent = 100;         // for UiScale: 75 to 200 in steps of 25
  int button = 1;            // for Upgrade: the panel's first (1) or second (2) button
  float volume = 1;          // for the volumes: 0 to 1, as the audio settings hold it
  bool operator==(const ReplayEntry&) const = default;
};

struct Replay {
  uint32_t seed = 0;
  // The name of the level it was recorded on; empty in replays older than level files, which
  // were all recorded on the park now shipped as the level "slice".
  std::string level;
  // When the session ended; without it a replay ends with its last entry.
  std::optional<double> duration;
  std::vector<ReplayEntry> input;  // in time order
  bool operator==(const Replay&) const = default;

  // The unscaled time at which playing it back is over.
  double EndTime() const;
};

// The replay in `text`, or nullopt with `error` saying what is wrong and where.
std::optional<Replay> ParseReplay(const std::string& text, std::string& error);
// The same for a file; `error` names the file.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& error);

std::string ToJson(const Replay& replay);
// False with `error` set when the file cannot be written.
bool WriteReplay(const std::filesystem::path& file, const Replay& replay, std::string& error);

}  // namespace app
