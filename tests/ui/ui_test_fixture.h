#pragma once
// A headless engine for the HUD tests: a 1280 x 720 screen with a full-screen canvas, a main
// camera, a real SQLite preference file in a fresh folder, and the framework settings the
// wallet, the data service and the vibration service need (haptics recorded, not rumbled).

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/basalt_settings.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "framework/vibro/ferrox_vibro_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics_backend.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace park::uitest {

class UiTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir = std::filesystem::temp_directory_path() /
              ("parkhand-ui-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));

    basalt::BasaltSettings settings;
    settings.json.client = basalt::LibraryJsonClient::kTemplateName;
    settings.vibro.client = basalt::FerroxVibroClient::kTemplateName;
    basalt::BasaltSettings::Use(std::move(settings));

    engine = std::make_unique<ph::Engine>();
    basalt::RegisterJsonClientTemplates(*engine);
    basalt::RegisterVibroClientTemplates(*engine);
    auto backend = std::make_unique<ph::RecordingHapticsBackend>();
    haptics = backend.get();
    engine->System<ph::Haptics>().SetBackend(std::move(backend));
    engine->System<ph::RenderSystem>().SetHeadlessScreenSize({1280, 720});

    // Looks along +z from 10 in front of the origin, so the origin is the screen's centre.
    ph::Node& cam = engine->CreateNode("MainCamera");
    cam.SetPosition({0, 0, -10});
    camera = &cam.AddComponent<ph::Camera>();
    canvas = &ph::ui::Canvas::Create(*engine, "HUD");
  }

  void TearDown() override {
    engine.reset();
    basalt::BasaltSettings::Unload();
    basalt::PrefsBackend::Set(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  void Step(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
  }
  // Whole frames of `dt` until about `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60) { Step(static_cast<int>(seconds / dt + 0.5), dt); }

  ph::Node& Views() {
    if (!_views) {
      _views = &ph::ui::CreateElement(canvas->GetNode(), "Views").Stretch().GetNode();
    }
    return *_views;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<ph::Engine> engine;
  ph::RecordingHapticsBackend* haptics = nullptr;
  ph::Camera* camera = nullptr;
  ph::ui::Canvas* canvas = nullptr;
  ph::LogCapture log;

 private:
  ph::Node* _views = nullptr;
};

}  // namespace park::uitest
