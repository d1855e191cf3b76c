#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <csignal>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "framework/basalt_settings.h"
#include "framework/boot/boot_scene.h"
#include "framework/data/prefs_backend.h"
#include "framework/scenes/scene_name.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace app {

namespace {
std::atomic<bool> g_stopRequested{false};
extern "C" void OnStopSignal(int) { g_stopRequested = true; }
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
}  // namespace

GameApp::GameApp(Options options) : _options(std::move(options)) {}

GameApp::~GameApp() {
  // Objects of the scenes go before the store they may still write to.
  _engine.reset();
  basalt::PrefsBackend::Set(nullptr);
  ph::log::CloseFile();
}

void GameApp::Boot() {
  ph::log::OpenFile(_options.dataDir / "parkhand.log");
  ph::log::Info("Parkhand starting; data in " + _options.dataDir.string() + ", assets in " +
                _options.assetsDir.string());
  if (_options.seed) ph::Random::Seed(*_options.seed);
  // The store must be in place before the services are created: they keep it.
  basalt::PrefsBackend::Set(ph::OpenPrefsStore(_options.dataDir));
  basalt::BasaltSettings::SetAssetsDir(_options.assetsDir);
  if (_options.noNetwork) {
    basalt::BasaltSettings settings = basalt::BasaltSettings::Instance();
    settings.network.enabled = false;
    basalt::BasaltSettings::Use(std::move(settings));
  }
  _engine = std::make_unique<ph::Engine>();
  basalt::RegisterBootScene(*_engine, BootServices());
  RegisterGameScene(*_engine);
  _engine->LoadScene(basalt::ToString(basalt::SceneName::InitScene));
}

basalt::ServiceList GameApp::BootServices() {
  basalt::ServiceList services = basalt::ServiceList::Default();
  return services;
}

bool GameApp::LimitReached() const {
  const ph::Clock& c = _engine->GetClock();
  if (_options.frames && c.frameCount >= *_options.frames) return true;
  if (_options.simSeconds && c.time + 1e-9 >= *_options.simSeconds) return true;
  return false;
}

int GameApp::Run() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  Boot();
  const auto wallStart = std::chrono::steady_clock::now();
  if (!_options.headless) {
    ph::log::Warning("No window in this build yet; running headless.");
  }
  while (!g_stopRequested && !LimitReached()) _engine->Step(kHeadlessFrameTime);

  const ph::Clock& c = _engine->GetClock();
  _summary.frames = c.frameCount;
  _summary.simSeconds = c.time;
  _summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  _summary.scene = _engine->ActiveSceneName();
  return 0;
}

std::string FormatSummary(const RunSummary& s) {
  return fmt::format("parkhand: frames={} sim={:.3f}s wall={:.3f}s speed={:.0f}x scene={}",
                     s.frames, s.simSeconds, s.wallSeconds,
                     s.wallSeconds > 0 ? s.simSeconds / s.wallSeconds : 0.0, s.scene);
}

}  // namespace app
