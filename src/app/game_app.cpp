#include "app/game_app.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "framework/basalt_settings.h"
#include "framework/boot/boot_scene.h"
#include "framework/data/prefs_backend.h"
#include "framework/audio/audio_output.h"
#include "framework/audio/play_sfx_check.h"
#include "framework/audio/register_audio_services.h"
#include "framework/scenes/scene_name.h"
#include "platform/render/render_system.h"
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
  // Headless runs step faster than real time: a real device would play out of step.
  basalt::AudioOutput::SetDeviceOptions({.silent = _options.headless});
  _engine = std::make_unique<ph::Engine>();
  basalt::RegisterBootScene(*_engine, BootServices());
  RegisterGameScene(*_engine);
  if (!_options.playSfx.empty()) return;  // the sound check enters no scene
  _engine->LoadScene(basalt::ToString(basalt::SceneName::InitScene));
}

basalt::ServiceList GameApp::BootServices() {
  basalt::ServiceList services = basalt::ServiceList::Default();
  basalt::RegisterAudioServices(services);
  return services;
}

bool GameApp::LimitReached() const {
  const ph::Clock& c = _engine->GetClock();
  if (_options.frames && c.frameCount >= *_options.frames) return true;
  if (_options.simSeconds && c.time + 1e-9 >= *_options.simSeconds) return true;
  return false;
}

int GameApp::RunWindowed() {
  auto& render = _engine->System<ph::RenderSystem>();
  if (!render.Open()) {
    ph::log::Error("Cannot open a window (no display?). Run with --headless to play without one.");
    return 1;
  }
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!g_stopRequested && !LimitReached() && !render.GetWindow()->CloseRequested()) {
    const auto now = clock::now();
    _engine->Step(std::chrono::duration<double>(now - last).count());
    last = now;
    // Vsync paces most displays; this keeps a virtual one from spinning a core.
    const int fps = _engine->GetClock().targetFrameRate;
    if (fps > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / fps));
  }
  if (!_options.screenshot.empty() && !render.SaveScreenshot(_options.screenshot)) {
    ph::log::Error("Cannot write the screenshot " + _options.screenshot.string());
    return 1;
  }
  return 0;
}

int GameApp::Run() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  Boot();
  if (!_options.playSfx.empty()) return basalt::PlaySfxCheck(*_engine, _options.playSfx);
  const auto wallStart = std::chrono::steady_clock::now();
  if (_options.headless) {
    while (!g_stopRequested && !LimitReached()) _engine->Step(kHeadlessFrameTime);
  } else if (int code = RunWindowed(); code != 0) {
    return code;
  }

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
