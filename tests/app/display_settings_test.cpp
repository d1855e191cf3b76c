/*
 * Checks how ResolveDisplaySettings turns stored preferences and command-line options into one
 * sample count and one optional frame cap. The table gives each case its own in-memory store and
 * log capture, so values and warnings cannot leak from one case into the next. A second test pins
 * the full wording of the warning for a rejected sample count.
 */
#include "app/display_settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/store/memory_prefs_store.h"

namespace app {
namespace {

TEST(DisplaySettings, StoredValuesThenTheCommandLine) {
  struct Case {
    const char* name;
    std::optional<int> storedMsaa, storedFps;
    std::optional<int> optionMsaa, optionFps;
    int msaa;
    std::optional<int> fps;  // none: the game's own rate
    bool warned;
  };
  const int autoMsaa = DisplaySettings::kMsaaAuto;
  const Case cases[] = {
      {"nothing stored: auto and the game's rate", {}, {}, {}, {}, autoMsaa, {}, false},
      {"stored values", 8, 30, {}, {}, 8, 30, false},
      {"stored off and no cap", 0, 0, {}, {}, 0, 0, false},
      {"the command line wins", 8, 30, 0, 144, 0, 144, false},
      {"--msaa auto over a stored 4", 4, {}, autoMsaa, {}, autoMsaa, {}, false},
      {"3 samples is no setting", 3, {}, {}, {}, autoMsaa, {}, true},
      {"a negative cap", {}, -5, {}, {}, autoMsaa, {}, true},
      {"a cap past 1000", {}, 5000, {}, {}, autoMsaa, {}, true},
      {"a bad stored value under an override", 3, {}, 2, {}, 2, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ph::MemoryPrefsStore store;
    if (c.storedMsaa) store.SetInt(DisplaySettings::kMsaaKey, *c.storedMsaa);
    // An absent value leaves its key unset, which keeps a stored 0 apart from nothing stored: 0
    // must come back as a cap holding 0, a missing key as an empty optional.
    if (c.storedFps) store.SetInt(DisplaySettings::kMaxFpsKey, *c.storedFps);
    Options options;
    options.msaa = c.optionMsaa;
    options.maxFps = c.optionFps;
    ph::LogCapture log;
    const DisplaySettings s = ResolveDisplaySettings(store, options);
    EXPECT_EQ(s.msaa, c.msaa);
    EXPECT_EQ(s.maxFps, c.fps);
    size_t warnings = 0;
    // Each matching line adds 1. The last case stores 3 with 2 on the command line and still
    // expects one warning, so an override does not silence the check of the stored value.
    for (const ph::LogLine& line : log.Lines())
      warnings += line.level == ph::LogLevel::Warning && line.text.starts_with("Stored Display");
    EXPECT_EQ(warnings, c.warned ? 1u : 0u);
    // Reading never writes: the save stays as it was.
    EXPECT_EQ(store.HasKey(DisplaySettings::kMsaaKey), c.storedMsaa.has_value());
    EXPECT_EQ(store.HasKey(DisplaySettings::kMaxFpsKey), c.storedFps.has_value());
  }
}

TEST(DisplaySettings, ABadStoredValueSaysWhatItTakes) {
  ph::MemoryPrefsStore store;
  store.SetInt(DisplaySettings::kMsaaKey, 3);
  ph::LogCapture log;
  ResolveDisplaySettings(store, Options{});
  EXPECT_TRUE(log.Contains(
      ph::LogLevel::Warning,
      "Stored DisplayMsaa is 3: it takes -1 (auto), 0, 2, 4 or 8 samples; drawing with auto"));
}

}  // namespace
}  // namespace app
