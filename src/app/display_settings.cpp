/*
 * Works out the window's drawing settings in layers: the defaults, then stored preferences that
 * pass their range check, then the command line. A bad stored value costs one warning and leaves
 * its default in place, without touching the other setting.
 */
#include "app/display_settings.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace app {

namespace {

// The most a cap may ask for: beyond it the loop would only spin.
constexpr int kMaxFrameRate = 1000;

bool IsMsaaValue(int samples) {
  return samples == DisplaySettings::kMsaaAuto || samples == 0 || samples == 2 || samples == 4 ||
         samples == 8;
}

}  // namespace

DisplaySettings ResolveDisplaySettings(const ph::IPrefsStore& store, const Options& options) {
  DisplaySettings s;
  if (store.HasKey(DisplaySettings::kMsaaKey)) {
    const int stored = store.GetInt(DisplaySettings::kMsaaKey, DisplaySettings::kMsaaAuto);
    // A stored 3 fails here, for example, and msaa stays at auto.
    if (IsMsaaValue(stored)) {
      s.msaa = stored;
    } else {
      ph::log::Warning(fmt::format(
          "Stored {} is {}: it takes -1 (auto), 0, 2, 4 or 8 samples; drawing with auto",
          DisplaySettings::kMsaaKey, stored));
    }
  }
  if (store.HasKey(DisplaySettings::kMaxFpsKey)) {
    const int stored = store.GetInt(DisplaySettings::kMaxFpsKey, 0);
    if (stored >= 0 && stored <= kMaxFrameRate) {
      s.maxFps = stored;
    } else {
      ph::log::Warning(
          fmt::format("Stored {} is {}: it takes 0 (no cap) to {} frames a second; capping at "
                      "the game's own rate",
                      DisplaySettings::kMaxFpsKey, stored, kMaxFrameRate));
    }
  }
  if (options.msaa) s.msaa = *options.msaa;
  // Tests whether the option was given, not its value: 0 must get through, as it means no cap,
  // while an empty maxFps means the game's own rate.
  if (options.maxFps) s.maxFps = *options.maxFps;
  return s;
}

}  // namespace app
