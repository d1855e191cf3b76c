// Keys that change the save without steering: a recording holds what they did, so its replay
// ends in the same save.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/overlay_keys.h"
#include "app/replay.h"
#include "app/upgrade_keys.h"
#include "game_runs.h"
#include "platform/input/joystick_axes.h"
#include "sdl_events.h"

namespace {

using namespace app_test;

// The bus stop's upgrades bought with the keys where upgrades_at_bus_stop.json taps the panel
// (2 for "more buses" three times and once more at its top, then 1 for the queue, refused),
// with F8 (larger UI), F6 (high contrast) and Tab (the flow overlay) pressed on the way: the
// recording replays to the identical save, which holds what the taps' replay bought.
TEST(KeyReplayTest, UpgradesBoughtAndTheUiChangedByKeysReplayToTheIdenticalSave) {
  SKIP_UNDER_SANITIZERS();
  const fs::path played = TempDir("keys-rec"), replayed = TempDir("keys-rep");
  const fs::path tapped = TempDir("keys-taps");
  for (const fs::path& dir : {played, replayed, tapped}) {
    SeedPastTheTutorial(dir);
    ph::OpenPrefsStore(dir)->SetInt("Money", 1050);
  }
  std::string error;
  const auto taps = app::ReadReplay(ReplayFile("upgrades_at_bus_stop.json"), error);
  ASSERT_TRUE(taps) << error;
  const fs::path recording = played.string() + ".json";
  app::Options o = HeadlessOptions(played);
  o.seed = taps->seed;
  o.simSeconds = *taps->duration;
  o.record = recording;
  size_t next = 0;
  {
    app::GameApp game(o);
    game.SetBootHook([&taps, &next](ph::Engine& engine) {
      // The taps' replay steered, as a player's keys would; its presses on the panel become
      // the keys of the button under them (the right one is the second).
      engine.AddHook(ph::FramePhase::Input, [&engine, &taps, &next] {
        const double now = engine.GetClock().unscaledTime;
        for (; next < taps->input.size() && taps->input[next].at <= now + 1e-9; ++next) {
          const app::ReplayEntry& e = taps->input[next];
          if (e.kind == app::ReplayEntry::Kind::Axes)
            engine.System<ph::JoystickAxes>().SetOverride(e.axes.x, e.axes.y);
          if (e.kind == app::ReplayEntry::Kind::Press)
            app::PressUpgradeButton(
                engine, sdl_test::KeyDown(e.position.x > 640 ? SDL_SCANCODE_2 : SDL_SCANCODE_1));
        }
        if (engine.GetClock().frameCount == 30)
          app::HandleOverlayKeys(engine, sdl_test::KeyDown(SDL_SCANCODE_F8));
        if (engine.GetClock().frameCount == 40)
          app::HandleOverlayKeys(engine, sdl_test::KeyDown(SDL_SCANCODE_F6));
        if (engine.GetClock().frameCount == 50)
          app::HandleOverlayKeys(engine, sdl_test::KeyDown(SDL_SCANCODE_TAB));
      });
    });
    ASSERT_EQ(game.Run(), 0);
  }
  const auto rows = StoredRows(played / "prefs.sqlite3");
  for (const char* row : {"BusStop_bus_stop_level|int|3", "FlowOverlayShown|int|1", "Money|int|0",
                          "UiHighContrast|int|1", "UiScalePercent|int|125"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  const auto recorded = app::ReadReplay(recording, error);
  ASSERT_TRUE(recorded) << error;
  std::vector<int> buttons;
  for (const auto& e : recorded->input)
    if (e.kind == app::ReplayEntry::Kind::Upgrade) buttons.push_back(e.button);
  EXPECT_EQ(buttons, (std::vector<int>{2, 2, 2, 2, 1}));

  app::Options r = HeadlessOptions(replayed);
  r.replay = recording;
  {
    app::GameApp game(r);
    ASSERT_EQ(game.Run(), 0);
  }
  EXPECT_EQ(StoredRows(replayed / "prefs.sqlite3"), rows);
  // What the keys bought is what the taps bought.
  app::Options t = ReplayOptions(tapped, "upgrades_at_bus_stop.json");
  {
    app::GameApp game(t);
    ASSERT_EQ(game.Run(), 0);
  }
  auto withoutUi = [](std::vector<std::string> v) {
    std::erase_if(v, [](const std::string& row) {
      return row.starts_with("Ui") || row.starts_with("FlowOverlay");
    });
    return v;
  };
  EXPECT_EQ(withoutUi(StoredRows(tapped / "prefs.sqlite3")), withoutUi(rows));
  fs::remove(recording);
  for (const fs::path& dir : {played, replayed, tapped}) fs::remove_all(dir);
}

}  // namespace
