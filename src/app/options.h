#pragma once
// The command line of `parkhand`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<uint64_t> frames;
  std::optional<double> simSeconds;
  std::filesystem::path dataDir;  // resolved: never empty after ParseOptions
  std::filesystem::path assetsDir;
  std::optional<uint32_t> seed;
  bool noNetwork = false;
  bool autoplay = false;             // --autoplay: the bot plays, steering the joystick axes
  std::string playSfx;               // --play-sfx KIND: play one sound and exit
  std::filesystem::path screenshot;  // --screenshot FILE: the last frame of a windowed run
  std::filesystem::path record;      // --record FILE: write this session's input as a replay
  std::filesystem::path replay;      // --replay FILE: play a recorded session's input back
  std::filesystem::path level;       // --level FILE: the park to play (else the shipped one)
  std::filesystem::path exportSave;  // --export-save FILE: copy the save to FILE and exit
  std::filesystem::path importSave;  // --import-save FILE: make FILE the save and exit
  std::filesystem::path economyCsv;  // --economy-csv FILE: one row of the economy a second
  bool stats = false;                // --stats: frame time percentiles at the end of the run
  bool soakStats = false;            // --soak-stats: object, tween, routine counts each minute
  // Overrides of the stored display settings (app/display_settings.h) for this run.
  std::optional<int> maxFps;  // --max-fps N: cap of the window's loop; 0 for none
  std::optional<int> msaa;    // --msaa: samples per pixel, -1 for auto
};

enum class ParseResult { Run, ExitOk, ExitError };

// Parses argv; prints help, version or the error itself. `exitCode` is set for the exits.
ParseResult ParseOptions(int argc, char** argv, Options& out, int& exitCode);

// --data-dir, else $PARKHAND_DATA_DIR, else $XDG_DATA_HOME/parkhand, else
// ~/.local/share/parkhand.
std::filesystem::path ResolveDataDir(const std::string& fromFlag);
// --assets, else "assets" next to the binary, else ../share/parkhand/assets from the
// binary's folder (an installed or unpacked package), else the source tree's assets (a build
// that was never installed), else the configured install prefix's share folder.
std::filesystem::path ResolveAssetsDir(const std::string& fromFlag, const char* argv0);

}  // namespace app
