// What the framework keeps for a run belongs to the engine that runs it: a second engine in
// the same process starts with none of the first one's services or stored values, and the
// first finds its own again once the second is gone.

#include <gtest/gtest.h>

#include "framework/basalt_settings.h"
#include "framework/data/prefs_backend.h"
#include "framework/scenes/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {
namespace {

TEST(EngineState, ServicesTheStoreAndTheSettingsBelongToTheirEngine) {
  ph::LogCapture log;
  ph::Engine first;
  ISceneManager& mine = SceneManager::Instance();
  PrefsBackend::Get().SetInt("Money", 500);
  BasaltSettings settings;
  settings.json.client = "MyClient";
  BasaltSettings::Use(settings);
  {
    ph::Engine second;
    EXPECT_EQ(SceneManager::StoredInstance(), nullptr);
    EXPECT_NE(&SceneManager::Instance(), &mine);
    EXPECT_FALSE(PrefsBackend::Get().HasKey("Money"));
    PrefsBackend::Get().SetInt("Money", 7);
    EXPECT_EQ(BasaltSettings::Instance().json.client, "");
    BasaltSettings::SetAssetsDir("/nowhere");
  }
  EXPECT_EQ(&SceneManager::Instance(), &mine);
  EXPECT_EQ(PrefsBackend::Get().GetInt("Money", 0), 500);
  EXPECT_EQ(BasaltSettings::Instance().json.client, "MyClient");
  EXPECT_TRUE(BasaltSettings::AssetsDir().empty());
  EXPECT_EQ(log.Count(ph::LogLevel::Warning, "SceneManager wasn't created. Creating hot instance."),
            2u);
}

}  // namespace
}  // namespace basalt
