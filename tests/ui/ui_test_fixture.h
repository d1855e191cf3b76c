#pragma once
// A headless engine for the HUD tests: a 1280 x 720 screen with a full-screen canvas, a main
// camera, a real SQLite preference file in a fresh folder, and the framework settings the
// wallet, the data service and the vibration service need (haptics recorded, not rumbled).

#include "framework/basalt_settings.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "framework/vibro/ferrox_vibro_client.h"
#include "hub_test_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics_backend.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace ui::uitest {

class UiTestFixture : public park::test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    basalt::BasaltSettings settings;
    settings.json.client = basalt::LibraryJsonClient::kTemplateName;
    settings.vibro.client = basalt::FerroxVibroClient::kTemplateName;
    basalt::BasaltSettings::Use(std::move(settings));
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

  ph::Node& Views() {
    if (!_views) {
      _views = &ph::ui::CreateElement(canvas->GetNode(), "Views").Stretch().GetNode();
    }
    return *_views;
  }

  ph::RecordingHapticsBackend* haptics = nullptr;
  ph::Camera* camera = nullptr;
  ph::ui::Canvas* canvas = nullptr;
  ph::LogCapture log;

 private:
  ph::Node* _views = nullptr;
};

}  // namespace ui::uitest
