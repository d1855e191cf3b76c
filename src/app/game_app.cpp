#include "app/game_app.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "app/autoplay_bot.h"
#include "app/click_to_walk.h"
#include "app/controls_setup.h"
#include "app/economy_csv.h"
#include "app/game_scene.h"
#include "app/joystick_view.h"
#include "app/loading_screen.h"
#include "app/overlay_keys.h"
#include "app/pause_setup.h"
#include "app/pointer_input.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/run_limit.h"
#include "app/save_commands.h"
#include "app/sound_key.h"
#include "app/ui_scale_cursor.h"
#include "app/upgrade_keys.h"
#include "framework/audio/audio_output.h"
#include "framework/audio/play_sfx_check.h"
#include "framework/audio/register_audio_services.h"
#include "framework/basalt_settings.h"
#include "framework/boot/boot_scene.h"
#include "framework/data/prefs_backend.h"
#include "framework/scenes/scene_name.h"
#include "platform/core/game_speed.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/joystick_axes.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_input.h"

namespace app {

namespace {
std::atomic<bool> g_stopRequested{false};
extern "C" void OnStopSignal(int) {
  g_stopRequested = true;
}
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// The loop's rate while the window is in the background. Frame times stay under the
// engine's 0.1 s cap of a frame, so the simulated clock keeps up with the real one.
constexpr int kBackgroundFrameRate = 20;
}  // namespace

GameApp::GameApp(Options options) : _options(std::move(options)) {}

GameApp::~GameApp() {
  // They unhook themselves from the engine.
  _player.reset();
  _bot.reset();
  _clickToWalk.reset();
  _recorder.reset();
  _economyCsv.reset();
  // The engine takes its store with it, after the objects of its scenes.
  _engine.reset();
  ph::log::CloseFile();
}

void GameApp::Boot() {
  ph::log::OpenFile(_options.dataDir / "parkhand.log");
  ph::log::Info("Parkhand starting; data in " + _options.dataDir.string() + ", assets in " +
                _options.assetsDir.string());
  // A replay brings its own seed; a recording keeps the one it ran with, chosen here if none
  // was given, as the default seed is not one a file could name.
  if (_replay) {
    _seed = _replay->seed;
  } else if (_options.seed) {
    _seed = *_options.seed;
  } else if (!_options.record.empty()) {
    _seed = std::random_device{}();
  }
  // The seed, the store, the settings and the sound device belong to this engine; all are in
  // place before the services are created (they keep the store).
  _engine = std::make_unique<ph::Engine>();
  if (_replay || _options.seed || !_options.record.empty()) {
    ph::Random::Seed(_seed);
    ph::log::Info(fmt::format("Random seed {}", _seed));
  }
  basalt::PrefsBackend::Set(ph::OpenPrefsStore(_options.dataDir));
  basalt::BasaltSettings::SetAssetsDir(_options.assetsDir);
  if (_options.noNetwork) {
    basalt::BasaltSettings settings = basalt::BasaltSettings::Instance();
    settings.network.enabled = false;
    basalt::BasaltSettings::Use(std::move(settings));
  }
  // Headless runs step faster than real time: a real device would play out of step.
  basalt::AudioOutput::SetDeviceOptions({.silent = _options.headless});
  SetUpControls(*_engine, _options.dataDir);
  basalt::RegisterBootScene(*_engine, BootServices());
  RegisterGameScene(*_engine, _level);
  if (_bootHook) _bootHook(*_engine);
  if (!_options.playSfx.empty()) return;  // the sound check enters no scene
  // The UI reads the pointer as the game does, replayed or live, and a press it takes never
  // steers the player.
  auto& ui = _engine->System<ph::ui::UiInput>();
  ui.FollowPointerState();
  _engine->System<ph::JoystickAxes>().SetPointerOverUi(
      [&ui](glm::vec2 windowPoint) { return ui.IsWindowPointOverUi(windowPoint); });
  if (!_options.headless) {
    _loadingScreen = ph::Ref<LoadingScreen>(LoadingScreen::Create(*_engine));
    JoystickView::Create(*_engine);
    ph::Node& cursor = _engine->CreateNode("UiScaleCursor");
    _engine->DontDestroyOnLoad(cursor);
    cursor.AddComponent<UiScaleCursor>();
  }
  _engine->LoadScene(basalt::ToString(basalt::SceneName::InitScene));
}

bool GameApp::LoadLevel() {
  // A replay plays on the level it was recorded on; older replays were all recorded on the
  // park that is now the level "slice".
  const std::string replayLevel = !_replay                 ? ""
                                  : _replay->level.empty() ? kLegacyReplayLevelName
                                                           : _replay->level;
  const std::filesystem::path file = !_options.level.empty() ? _options.level
                                     : !replayLevel.empty()
                                         ? LevelPath(_options.assetsDir, replayLevel)
                                         : LevelPath(_options.assetsDir, kDefaultLevelName);
  if (_replay && _replay->level.empty() && _options.level.empty()) {
    // Such a recording may come from another level and lost its key: say where it plays.
    ph::log::Warning(fmt::format(
        "Replay file '{}' names no level: it plays on the level \"{}\", where replays without "
        "one were recorded (add \"level\": \"{}\" to play it on the park)",
        _options.replay.string(), kLegacyReplayLevelName, kDefaultLevelName));
  }
  std::string error;
  std::optional<Level> level = ReadLevel(file, error);
  if (!level) {
    ph::log::Error(error);
    return false;
  }
  if (!replayLevel.empty() && level->name != replayLevel) {
    ph::log::Error(
        fmt::format("Replay file '{}': recorded on the level \"{}\", not on \"{}\" of '{}'",
                    _options.replay.string(), replayLevel, level->name, file.string()));
    return false;
  }
  _level = std::make_shared<const Level>(std::move(*level));
  return true;
}

basalt::ServiceList GameApp::BootServices() {
  basalt::ServiceList services = basalt::ServiceList::Default();
  basalt::RegisterAudioServices(services);
  return services;
}

bool GameApp::LimitReached() const {
  // Headless runs and replays step a fixed frame time.
  const bool fixedFrames = _options.headless || _replay;
  const RunLimit limit(_options.frames, _options.simSeconds,
                       fixedFrames ? std::optional<double>(kHeadlessFrameTime) : std::nullopt);
  if (limit.Reached(_engine->GetClock())) return true;
  if (const auto* quit = _engine->FindSystem<QuitRequest>(); quit && quit->requested) return true;
  // A limit on the command line wins over the replay's own end.
  return !limit.IsSet() && _player && _player->Finished();
}

void GameApp::StartReplayOrRecording() {
  if (_replay) {
    _player = std::make_unique<ReplayPlayer>(*_engine, *_replay);
    ph::log::Info(fmt::format("Replaying {} ({} input entries, {:.3f} s)", _options.replay.string(),
                              _replay->input.size(), _replay->EndTime()));
    return;
  }
  // The bot steers before the recorder samples, so the recording holds its axes.
  if (_options.autoplay) _bot = std::make_unique<AutoplayBot>(*_engine);
  if (!_options.record.empty())
    _recorder = std::make_unique<ReplayRecorder>(*_engine, _seed, _level->name);
}

bool GameApp::FinishRecording() {
  if (!_recorder) return true;
  const Replay recording = _recorder->Recording();
  std::string error;
  if (!WriteReplay(_options.record, recording, error)) {
    ph::log::Error(error);
    return false;
  }
  ph::log::Info(fmt::format("Recorded {} input entries to {}", recording.input.size(),
                            _options.record.string()));
  return true;
}

void GameApp::WireWindowInput() {
  auto& render = _engine->System<ph::RenderSystem>();
  ph::Window& window = *render.GetWindow();
  auto& axes = _engine->System<ph::JoystickAxes>();
  auto& pointer = _engine->System<PointerInput>();
  axes.SetWindowSize(glm::vec2(window.WindowSize()));
  pointer.SetWindow(&window);
  // A replay steers alone: live devices would make it a different session.
  if (_replay) return;
  axes.OpenControllers(_options.dataDir / kControllerDbFileName);
  // Its hook comes before the recorder's, which then writes its steering down as axes. The bot
  // steers alone (its override would leave a click's ring standing).
  if (!_options.autoplay) _clickToWalk = std::make_unique<ClickToWalk>(*_engine, &window);
  ph::Engine& engine = *_engine;
  window.AddEventListener([&axes, &pointer, &engine](const SDL_Event& e) {
    if (HandleKeyCapture(engine, e)) return;  // the key being bound does nothing else
    axes.HandleEvent(e);
    pointer.HandleEvent(e);
    // While the game is paused only the menu's keys act: nothing is bought behind it.
    const bool paused = engine.System<ph::GameSpeed>().IsPaused();
    if (paused || !PressUpgradeButton(engine, e)) HandlePauseKeys(engine, e);
    ToggleSoundKey(engine, e);
    HandleOverlayKeys(engine, e);
  });
}

void GameApp::StepFrame(double frameTime) {
  const auto start = std::chrono::steady_clock::now();
  _engine->Step(frameTime);
  if (_options.soakStats) _soak.Sample(*_engine);
  if (!_options.stats) return;
  const double stepMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto* render = _engine->FindSystem<ph::RenderSystem>();
  // Frames drawn while the loading screen is up (fading out included) are not play.
  _timings.Add(stepMs, render ? render->RenderPhaseMilliseconds() : 0.0,
               _loadingScreen.Get() != nullptr);
}

int GameApp::FrameRateCap(const ph::RenderSystem& render) const {
  // The game's own rate is read each frame: the boot scene sets it after the window opens.
  const int cap = _display.maxFps.value_or(_engine->GetClock().targetFrameRate);
  // In the background the loop slows down, never up: a player's cap under 20 still holds.
  if (render.InBackground())
    return cap > 0 ? std::min(cap, kBackgroundFrameRate) : kBackgroundFrameRate;
  return cap;
}

int GameApp::RunWindowed() {
  auto& render = _engine->System<ph::RenderSystem>();
  _display = ResolveDisplaySettings(basalt::PrefsBackend::Get(), _options);
  ph::WindowSettings window;
  window.msaaSamples =
      _display.msaa == DisplaySettings::kMsaaAuto ? ph::WindowSettings::kMsaaAuto : _display.msaa;
  window.pauseInBackground = true;
  if (!render.Open(window)) {
    ph::log::Error("Cannot open a window (no display?). Run with --headless to play without one.");
    return 1;
  }
  WireWindowInput();
  StartReplayOrRecording();
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!g_stopRequested && !LimitReached() && !render.GetWindow()->CloseRequested()) {
    const auto now = clock::now();
    // A replay keeps the headless frame time, so it simulates exactly what it does headless.
    StepFrame(_replay ? kHeadlessFrameTime : std::chrono::duration<double>(now - last).count());
    last = now;
    // Vsync paces most displays; the cap keeps a virtual one from spinning a core, and a
    // window nobody sees from drawing at full rate.
    const int fps = FrameRateCap(render);
    if (fps > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
  }
  if (!_options.screenshot.empty() && !render.SaveScreenshot(_options.screenshot)) {
    ph::log::Error("Cannot write the screenshot " + _options.screenshot.string());
    return 1;
  }
  return 0;
}

int GameApp::Run() {
  // Ctrl-C, a logout and a closed terminal all stop the game as closing its window does, so a
  // recording is still written; a stop of an earlier run in this process is forgotten.
  g_stopRequested = false;
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, OnStopSignal);
  if (!_options.replay.empty()) {
    // Checked before anything starts, so a bad file touches no save.
    std::string error;
    _replay = ReadReplay(_options.replay, error);
    if (!_replay) {
      ph::log::Error(error);
      return 2;
    }
  }
  if (!LoadLevel()) return 2;
  if (!_options.record.empty() && !std::ofstream(_options.record, std::ios::app)) {
    // Found out now, not after a session that would be lost.
    ph::log::Error("Replay file '" + _options.record.string() + "': cannot be written");
    return 2;
  }
  if (!_options.economyCsv.empty()) {
    std::string error;
    _economyCsv = EconomyCsv::Open(_options.economyCsv, error);
    if (!_economyCsv) {
      ph::log::Error(error);
      return 2;
    }
  }
  std::string lockError;
  _dataDirLock = ph::DataDirLock::Acquire(_options.dataDir, lockError);
  if (!_dataDirLock) {
    // Said on stderr only: the log file belongs to the copy that has the folder.
    ph::log::Error("Cannot start: " + lockError + ".");
    return kFolderInUseExitCode;
  }
  Boot();
  if (!_options.playSfx.empty()) return basalt::PlaySfxCheck(*_engine, _options.playSfx);
  if (_economyCsv) _economyCsv->Attach(*_engine);
  const auto wallStart = std::chrono::steady_clock::now();
  int code = 0;
  if (_options.headless) {
    StartReplayOrRecording();
    while (!g_stopRequested && !LimitReached()) StepFrame(kHeadlessFrameTime);
  } else {
    code = RunWindowed();
  }
  // Kept even when the screenshot fails: the session was played all the same.
  if (!FinishRecording() && code == 0) code = 1;
  if (code != 0) return code;

  const ph::Clock& c = _engine->GetClock();
  _summary.frames = c.frameCount;
  _summary.simSeconds = c.time;
  _summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  _summary.scene = _engine->ActiveSceneName();
  return 0;
}

std::string GameApp::FormatStats() const {
  return _timings.Format();
}

std::string FormatSummary(const RunSummary& s) {
  return fmt::format("parkhand: frames={} sim={:.3f}s wall={:.3f}s speed={:.0f}x scene={}",
                     s.frames, s.simSeconds, s.wallSeconds,
                     s.wallSeconds > 0 ? s.simSeconds / s.wallSeconds : 0.0, s.scene);
}

}  // namespace app
