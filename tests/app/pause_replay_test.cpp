#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/pause_setup.h"
#include "app/replay.h"
#include "app/sound_key.h"
#include "game_runs.h"
#include "platform/core/game_speed.h"
#include "platform/input/pointer_state.h"
#include "platform/ui/rect_transform.h"
#include "sdl_events.h"
#include "ui/pause_menu.h"
#include "ui/volume_settings.h"

namespace {

using namespace app_test;

struct Played {
  std::vector<std::string> rows;
  app::RunSummary summary;
};

// The kill harness's save: past the tutorial with the spinning ride bought, so the earning
// round earns, stores and spends as it goes.
void SeedEarningSave(const fs::path& dir) {
  SeedBought(dir, {"BusStopZone", "TicketWindowsZone", "SpinnerZone"});
}

// `recording` played back into the save in `dir`.
Played ReplayInto(const fs::path& dir, const fs::path& recording) {
  app::Options o = HeadlessOptions(dir);
  o.replay = recording;
  app::GameApp game(o);
  EXPECT_EQ(game.Run(), 0);
  return {StoredRows(dir / "prefs.sqlite3"), game.Summary()};
}

Played PlayReplay(const std::string& name, const app::Replay& replay) {
  const fs::path dir = TempDir(name);
  SeedEarningSave(dir);
  const fs::path file = dir.string() + ".json";
  std::string error;
  EXPECT_TRUE(app::WriteReplay(file, replay, error)) << error;
  Played out = ReplayInto(dir, file);
  fs::remove(file);
  fs::remove_all(dir);
  return out;
}

// The bot playing a fresh save in `dir` for `frames` frames, recorded to `recording`.
app::Options BotRecording(const fs::path& dir, const fs::path& recording, uint32_t seed,
                          uint64_t frames) {
  app::Options o = HeadlessOptions(dir);
  o.autoplay = true;
  o.seed = seed;
  o.frames = frames;
  o.record = recording;
  return o;
}

app::Replay EarningRound() {
  std::string error;
  auto replay = app::ReadReplay(ReplayFile("earning_round.json"), error);
  EXPECT_TRUE(replay) << error;
  return replay.value_or(app::Replay{});
}

// `replay` with the game paused at `at` for `seconds`: every later entry comes that much later.
app::Replay WithPause(app::Replay replay, double at, double seconds) {
  std::vector<app::ReplayEntry> input;
  for (app::ReplayEntry e : replay.input) {
    if (e.at > at) e.at += seconds;
    input.push_back(e);
  }
  auto firstAfter =
      std::find_if(input.begin(), input.end(), [&](const auto& e) { return e.at > at; });
  firstAfter =
      input.insert(firstAfter, {.at = at, .kind = app::ReplayEntry::Kind::Pause, .paused = true});
  input.insert(firstAfter + 1,
               {.at = at + seconds, .kind = app::ReplayEntry::Kind::Pause, .paused = false});
  replay.input = std::move(input);
  replay.duration = *replay.duration + seconds;
  return replay;
}

// The earning round with five seconds in the pause menu halfway through (while the ride runs,
// the piles fill and the player walks) ends in the very save of the round without it, at the
// same simulated time: nothing ran on while the game stood still.
TEST(PauseReplayTest, FiveSecondsInThePauseMenuChangeNothingOfTheSave) {
  SKIP_UNDER_SANITIZERS();
  const app::Replay round = EarningRound();
  const Played plain = PlayReplay("pause-plain", round);
  const Played paused = PlayReplay("pause-paused", WithPause(round, 34.5, 5.0));
  ASSERT_GT(plain.rows.size(), 5u);
  EXPECT_EQ(paused.rows, plain.rows);
  EXPECT_NEAR(paused.summary.simSeconds, plain.summary.simSeconds, 1e-6);
  EXPECT_EQ(paused.summary.frames, plain.summary.frames + 300);
}

// Quit in the menu ends the run there, with the save as it stood when the game was paused.
TEST(PauseReplayTest, QuitInTheMenuEndsTheRunWithTheSaveAsItWasAtThePause) {
  SKIP_UNDER_SANITIZERS();
  app::Replay upToPause = EarningRound();
  std::erase_if(upToPause.input, [](const auto& e) { return e.at > 30.0; });
  upToPause.duration = 30.0;
  app::Replay quit = upToPause;
  quit.duration.reset();
  using Kind = app::ReplayEntry::Kind;
  // The Quit button, the third of the main page, on the 1280 x 720 headless screen.
  const glm::vec2 button{640, 280};
  quit.input.push_back({.at = 30.0, .kind = Kind::Pause, .paused = true});
  quit.input.push_back({.at = 31.0, .kind = Kind::Press, .position = button});
  quit.input.push_back({.at = 31.0, .kind = Kind::Release, .position = button});
  // Would run on to here without the click.
  quit.input.push_back({.at = 60.0, .kind = Kind::Pause, .paused = false});

  const Played atPause = PlayReplay("quit-plain", upToPause);
  const Played quitted = PlayReplay("quit-quit", quit);
  EXPECT_EQ(quitted.rows, atPause.rows);
  EXPECT_EQ(quitted.summary.frames, 31u * 60u);
  EXPECT_NEAR(quitted.summary.simSeconds, atPause.summary.simSeconds, 1e-6);
}

// A recorded session that switches between x1 and x4 (the keys, as a player presses them)
// replays to the identical save: the recording holds the speed changes, at the frames they
// were made.
TEST(PauseReplayTest, ARecordedRunSwitchingBetweenX1AndX4ReplaysToTheIdenticalSave) {
  SKIP_UNDER_SANITIZERS();
  const fs::path played = TempDir("speed-rec"), replayed = TempDir("speed-rep");
  const fs::path recording = played.string() + ".json";
  const app::Options o = BotRecording(played, recording, 11, 2400);
  app::RunSummary recordedSummary;
  {
    app::GameApp game(o);
    game.SetBootHook([](ph::Engine& engine) {
      engine.AddHook(ph::FramePhase::Input, [&engine] {
        const uint64_t frame = engine.GetClock().frameCount;
        auto& speed = engine.System<ph::GameSpeed>();
        if (frame == 300 || frame == 1500) speed.SetSpeed(4);
        if (frame == 900) speed.SetSpeed(1);
      });
    });
    ASSERT_EQ(game.Run(), 0);
    recordedSummary = game.Summary();
  }
  // 300 frames at x1, 600 at x4, 600 at x1, 900 at x4 (the frame of a change still runs at the
  // speed before it).
  EXPECT_NEAR(recordedSummary.simSeconds, (300 + 4 * 600 + 600 + 4 * 900) / 60.0, 1e-6);
  std::string error;
  const auto replay = app::ReadReplay(recording, error);
  ASSERT_TRUE(replay) << error;
  std::vector<int> speeds;
  for (const auto& e : replay->input)
    if (e.kind == app::ReplayEntry::Kind::Speed) speeds.push_back(e.speed);
  EXPECT_EQ(speeds, (std::vector<int>{4, 1, 4}));

  const Played again = ReplayInto(replayed, recording);
  EXPECT_EQ(again.summary.frames, recordedSummary.frames);
  EXPECT_NEAR(again.summary.simSeconds, recordedSummary.simSeconds, 1e-9);
  const auto rows = StoredRows(played / "prefs.sqlite3");
  EXPECT_GT(rows.size(), 5u);
  EXPECT_EQ(again.rows, rows);
  fs::remove(recording);
  fs::remove_all(played);
  fs::remove_all(replayed);
}

// The part `part` ("Value", "Less", "More") of the pause menu's settings row `label`, or null.
ph::Node* RowPart(ph::Engine& engine, const std::string& label, const std::string& part) {
  const ph::Node& menu = engine.FindComponent<ui::PauseMenu>(true)->GetNode();
  for (size_t i = 0; i < 20; ++i)
    if (ph::Node* row = menu.FindChild("Row" + std::to_string(i) + " " + label))
      if (ph::Node* found = row->FindChild(part)) return found;
  return nullptr;
}

glm::vec2 ScreenCentre(const ph::Node& node) {
  const ph::Rect r = node.GetComponent<ph::ui::RectTransform>()->ScreenRect();
  return r.Centre();
}

// The centre of a pause menu button in screen pixels: the main page's `name`, or the value
// button of the settings row `name`.
glm::vec2 MenuButtonCentre(ph::Engine& engine, const std::string& name) {
  ph::Node* button = engine.FindComponent<ui::PauseMenu>(true)->GetNode().FindChild(name);
  if (!button) button = RowPart(engine, name, "Value");
  EXPECT_NE(button, nullptr) << name;
  return button ? ScreenCentre(*button) : glm::vec2{};
}

// A recording in which the player switches the sound off with M, vibration off with a tap on
// its menu row and the music off by the keys on its row replays to the identical save: the
// switches are entries of the recording, and the tap's own entry (a frame late) does not
// switch twice.
TEST(PauseReplayTest, ARecordedRunSwitchingSoundVibrationAndMusicOffReplaysToTheIdenticalSave) {
  SKIP_UNDER_SANITIZERS();
  const fs::path played = TempDir("switch-rec"), replayed = TempDir("switch-rep");
  const fs::path recording = played.string() + ".json";
  const app::Options o = BotRecording(played, recording, 5, 900);
  {
    app::GameApp game(o);
    game.SetBootHook([](ph::Engine& engine) {
      engine.AddHook(ph::FramePhase::Input, [&engine] {
        const uint64_t frame = engine.GetClock().frameCount;
        auto* menu = engine.FindComponent<ui::PauseMenu>(true);
        auto& pointer = engine.System<ph::PointerState>();
        if (frame == 200) app::ToggleSoundKey(engine, sdl_test::KeyDown(SDL_SCANCODE_M));
        auto tap = [&](const char* name) {
          const glm::vec2 p = MenuButtonCentre(engine, name);
          pointer.Press(p);
          pointer.Release(p);
        };
        if (frame == 300) app::HandlePauseKeys(engine, sdl_test::KeyDown(SDL_SCANCODE_ESCAPE));
        if (frame == 310) tap("SettingsButton");
        if (frame == 320) pointer.Press(MenuButtonCentre(engine, "Vibration"));
        if (frame == 321) pointer.Release(MenuButtonCentre(engine, "Vibration"));
        if (frame == 340) menu->ClickRow("Music");  // as Enter on its row
        if (frame == 400) app::HandlePauseKeys(engine, sdl_test::KeyDown(SDL_SCANCODE_ESCAPE));
      });
    });
    ASSERT_EQ(game.Run(), 0);
  }
  const auto rows = StoredRows(played / "prefs.sqlite3");
  for (const char* row : {"AudioMasterMuted|int|1", "AudioMusicMuted|int|1", "VibroEnabled|int|0"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
  std::string error;
  const auto replay = app::ReadReplay(recording, error);
  ASSERT_TRUE(replay) << error;
  using Kind = app::ReplayEntry::Kind;
  std::vector<Kind> switches;
  for (const auto& e : replay->input) {
    if (e.kind != Kind::Sound && e.kind != Kind::Vibration && e.kind != Kind::Music) continue;
    switches.push_back(e.kind);
    EXPECT_FALSE(e.on);
  }
  EXPECT_EQ(switches, (std::vector<Kind>{Kind::Sound, Kind::Vibration, Kind::Music}));

  EXPECT_EQ(ReplayInto(replayed, recording).rows, rows);
  fs::remove(recording);
  fs::remove_all(played);
  fs::remove_all(replayed);
}

// The centre of a part ("Less", "More") of the settings row `label`, in screen pixels.
glm::vec2 RowPartCentre(ph::Engine& engine, const std::string& label, const std::string& part) {
  ph::Node* button = RowPart(engine, label, part);
  EXPECT_NE(button, nullptr) << label << " " << part;
  return button ? ScreenCentre(*button) : glm::vec2{};
}

// A recording in which the player turns the volumes down with taps on "-", the left key on a
// highlighted row and Enter on a value replays to the identical save, each change an entry of its
// own (a tap's, a frame late, not stepped twice); and the next start hears the stored volumes.
TEST(PauseReplayTest,
     ARecordedRunChangingTheVolumesReplaysToTheIdenticalSaveAndTheNextRunKeepsThem) {
  SKIP_UNDER_SANITIZERS();
  const fs::path played = TempDir("volume-rec"), replayed = TempDir("volume-rep");
  const fs::path recording = played.string() + ".json";
  const app::Options o = BotRecording(played, recording, 5, 700);
  {
    app::GameApp game(o);
    game.SetBootHook([](ph::Engine& engine) {
      engine.AddHook(ph::FramePhase::Input, [&engine] {
        const uint64_t frame = engine.GetClock().frameCount;
        auto* menu = engine.FindComponent<ui::PauseMenu>(true);
        auto& pointer = engine.System<ph::PointerState>();
        auto key = [&](SDL_Scancode code) {
          app::HandlePauseKeys(engine, sdl_test::KeyDown(code));
        };
        auto tap = [&](glm::vec2 p) {
          pointer.Press(p);
          pointer.Release(p);
        };
        if (frame == 300) key(SDL_SCANCODE_ESCAPE);
        if (frame == 310) tap(MenuButtonCentre(engine, "SettingsButton"));
        if (frame == 320 || frame == 330) tap(RowPartCentre(engine, "Master volume", "Less"));
        if (frame == 340)
          for (int i = 0; i < 5; ++i) key(SDL_SCANCODE_DOWN);  // onto "Music volume"
        if (frame == 345) key(SDL_SCANCODE_LEFT);
        if (frame == 350) menu->ClickRow("Music volume");  // as Enter on its row: back to full
        if (frame == 355) {
          key(SDL_SCANCODE_DOWN);  // onto "Effects volume"
          for (int i = 0; i < 10; ++i) key(SDL_SCANCODE_LEFT);
        }
        if (frame == 400) key(SDL_SCANCODE_ESCAPE);
      });
    });
    ASSERT_EQ(game.Run(), 0);
  }
  const auto rows = StoredRows(played / "prefs.sqlite3");
  auto stored = [&](const std::string& key) {
    for (const std::string& row : rows)
      if (row.starts_with(key + "|float|")) return std::stof(row.substr(key.size() + 7));
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(stored("AudioMasterVolume"), 0.8f);
  EXPECT_FLOAT_EQ(stored("AudioMusicVolume"), 1.0f);
  EXPECT_FLOAT_EQ(stored("AudioDefaultVolume"), 0.0f);
  std::string error;
  const auto replay = app::ReadReplay(recording, error);
  ASSERT_TRUE(replay) << error;
  using Kind = app::ReplayEntry::Kind;
  std::vector<std::pair<Kind, float>> volumes;
  for (const auto& e : replay->input)
    if (e.kind == Kind::MasterVolume || e.kind == Kind::MusicVolume ||
        e.kind == Kind::EffectsVolume)
      volumes.emplace_back(e.kind, e.volume);
  EXPECT_EQ(volumes, (std::vector<std::pair<Kind, float>>{{Kind::MasterVolume, 0.9f},
                                                          {Kind::MasterVolume, 0.8f},
                                                          {Kind::MusicVolume, 0.9f},
                                                          {Kind::MusicVolume, 1.0f},
                                                          {Kind::EffectsVolume, 0.0f}}));

  EXPECT_EQ(ReplayInto(replayed, recording).rows, rows);

  // The next start applies them before the first sound.
  app::Options next = HeadlessOptions(played);
  next.frames = 30;
  std::optional<ui::VolumeStates> atStart;
  ASSERT_EQ(RunLookingAtEachFrame(next,
                                  [&](ph::Engine&) {
                                    if (!atStart) atStart = ui::CurrentVolumes();
                                  }),
            0);
  ASSERT_TRUE(atStart);
  EXPECT_EQ(*atStart, (ui::VolumeStates{.master = 0.8f, .music = 1.0f, .effects = 0.0f}));
  fs::remove(recording);
  fs::remove_all(played);
  fs::remove_all(replayed);
}

}  // namespace
