#pragma once
// A headless engine over a real SQLite preference file in a fresh folder, with the framework
// settings the data service needs. Shared by the game's tests (park, player and ui).

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/basalt_settings.h"
#include "framework/data/data_manager.h"
#include "framework/data/prefs_backend.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "park/level_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/store/prefs_store.h"

namespace park::test {

class HubTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dataDir = std::filesystem::temp_directory_path() /
              ("parkhand-hub-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine = std::make_unique<ph::Engine>();
    basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));
    basalt::BasaltSettings settings;
    settings.json.client = basalt::LibraryJsonClient::kTemplateName;
    basalt::BasaltSettings::Use(std::move(settings));
    basalt::RegisterJsonClientTemplates(*engine);
  }

  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // What the park's visitors and groups stand on: the JSON and data services, real physics
  // and the park's hub.
  LevelManager& StartPark() {
    engine->CreateNode("JsonManager").AddComponent<basalt::JsonManager>();
    engine->CreateNode("DataManager").AddComponent<basalt::DataManager>();
    ph::PhysicsWorld::Of(*engine);
    return engine->CreateNode("Level").AddComponent<LevelManager>();
  }

  void Step(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
  }
  // Steps whole frames of `dt` until about `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60) { Step(static_cast<int>(seconds / dt + 0.5), dt); }

  // What another process would read from the preference file right now.
  int32_t StoredInt(const std::string& key, int32_t absent = -12345) const {
    return ph::OpenPrefsStore(dataDir)->GetInt(key, absent);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<ph::Engine> engine;
};

}  // namespace park::test
