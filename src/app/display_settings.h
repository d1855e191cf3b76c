#pragma once
// How the game's window draws: multisampling and the frame-rate cap. They live in the
// player's stored preferences (they belong to the player's machine and taste, not to the
// game's data, which an installed package keeps read-only); absent keys mean the defaults,
// and `--msaa` / `--max-fps` override them for one run without storing anything.
//
//   sqlite3 DIR/prefs.sqlite3 "insert or replace into prefs values('DisplayMsaa','int',4)"

#include <optional>
#include <string_view>

#include "app/options.h"
#include "platform/store/prefs_store.h"

namespace app {

struct DisplaySettings {
  static constexpr std::string_view kMsaaKey = "DisplayMsaa";
  static constexpr std::string_view kMaxFpsKey = "DisplayMaxFps";
  static constexpr int kMsaaAuto = -1;  // 4 samples, none on a software rasteriser

  int msaa = kMsaaAuto;  // samples per pixel: 0, 2, 4, 8, or kMsaaAuto
  // Frames a second the window's loop runs at most; 0: no cap but vsync; none: the game's own
  // rate (the engine clock's target, which the boot scene sets).
  std::optional<int> maxFps;
};

// The stored settings (a stored value out of range is logged and the default used), then
// the command line's overrides.
DisplaySettings ResolveDisplaySettings(const ph::IPrefsStore& store, const Options& options);

}  // namespace app
