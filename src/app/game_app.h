#pragma once
// The running game: engine, save, scenes and the frame loop, headless or in a window.

#include <functional>
#include <memory>
#include <optional>

#include "app/display_settings.h"
#include "app/frame_timings.h"
#include "app/level.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/soak_stats.h"
#include "framework/boot/service_list.h"
#include "platform/core/engine.h"
#include "platform/store/data_dir_lock.h"

namespace ph {
class RenderSystem;
}

namespace app {

class AutoplayBot;
class ClickToWalk;
class EconomyCsv;
class ReplayPlayer;
class ReplayRecorder;

struct RunSummary {
  uint64_t frames = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  std::string scene;
};

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();

  // Runs until the frame or time limit, a window close or a stop signal (SIGINT, SIGTERM,
  // SIGHUP). Returns the exit code.
  int Run();
  const RunSummary& Summary() const { return _summary; }
  // The --stats line: percentiles of the per-frame times (empty figures without --stats).
  std::string FormatStats() const;
  ph::Engine& GetEngine() { return *_engine; }
  // The level this run plays; read by Run() before the boot hook runs.
  const Level& GetLevel() const { return *_level; }
  // Runs once the scenes are registered, before the first one is entered (tests add to them).
  void SetBootHook(std::function<void(ph::Engine&)> hook) { _bootHook = std::move(hook); }

 private:
  // Reads the level to play (exit 2 on false: the error is logged).
  bool LoadLevel();
  void Boot();
  static basalt::ServiceList BootServices();
  bool LimitReached() const;
  int RunWindowed();
  // One engine step, timed for --stats.
  void StepFrame(double frameTime);
  // Frames a second the window's loop may run now; 0 or less for no cap.
  int FrameRateCap(const ph::RenderSystem& render) const;
  void WireWindowInput();
  // After the window's event hook, so the recorder sees each frame's input.
  void StartReplayOrRecording();
  bool FinishRecording();

  Options _options;
  DisplaySettings _display;  // resolved when the window opens
  // Held for the whole run: a second copy of the game on this folder stops before touching it.
  std::optional<ph::DataDirLock> _dataDirLock;
  std::unique_ptr<ph::Engine> _engine;
  RunSummary _summary;
  std::function<void(ph::Engine&)> _bootHook;
  std::optional<Replay> _replay;
  std::shared_ptr<const Level> _level;
  uint32_t _seed = 0;
  std::unique_ptr<ReplayPlayer> _player;
  std::unique_ptr<AutoplayBot> _bot;
  std::unique_ptr<ClickToWalk> _clickToWalk;
  std::unique_ptr<ReplayRecorder> _recorder;
  std::unique_ptr<EconomyCsv> _economyCsv;
  FrameTimings _timings;
  // Until it has faded out and removed itself (windowed runs only).
  ph::Ref<class LoadingScreen> _loadingScreen;
  SoakStats _soak;
};

std::string FormatSummary(const RunSummary& s);

}  // namespace app
