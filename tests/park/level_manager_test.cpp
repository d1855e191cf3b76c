/*
 * Checks that the level's hub registers itself as the engine's single instance, and that it places
 * the player and camera when a scene starts. One test creates, duplicates and destroys hubs; the
 * other two build a small scene and look at positions one step later. BuildScene fills the raw
 * pointers of the fixture, so it has to run before a test reads them.
 */
#include "park/level_manager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "framework/data/data_manager.h"
#include "hub_test_fixture.h"
#include "player/camera_controller.h"
#include "player/player.h"
#include "player/player_builder.h"

namespace park {
namespace {

class LevelManagerTest : public test::HubTestFixture {
 protected:
  // A scene as the level builds it: rig first, then the hub, player and spawn point.
  void BuildScene() {
    ph::Node& hero = engine->CreateNode("Hero");
    hero.SetPosition({4, 0, 4});
    player = &player::BuildPlayer(hero);
    rig = &player::BuildCameraRig(engine->CreateNode("CameraRig"), ph::Ref<ph::Node>(hero));
    // Gives the player and rig a frame before the hub exists. The hub's own first frame is the
    // Step(1) each test makes after BuildScene.
    Step(1);
    spawn = &engine->CreateNode("TutorialSpawn");
    spawn->SetPosition({-6, 0, 12});
    hub = &engine->CreateNode("Level").AddComponent<LevelManager>();
    hub->SetPlayer(ph::Ref<IPlayer>(player));
    hub->SetCameraController(ph::Ref<ICameraController>(rig));
    hub->SetTutorialSpawnPoint(ph::Ref<ph::Node>(spawn));
  }

  LevelManager* hub = nullptr;
  player::Player* player = nullptr;
  player::CameraController* rig = nullptr;
  ph::Node* spawn = nullptr;
};

TEST_F(LevelManagerTest, TheFirstHubRegistersASecondRemovesItselfAndGoneMeansNone) {
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  ph::Node& first = engine->CreateNode("Level");
  auto& hub1 = first.AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(), &hub1);

  ph::Node& second = engine->CreateNode("Level (2)");
  // Taken while the node is alive: after the step below, the plain reference may no longer be
  // used, but the Ref can still be tested.
  ph::Ref<ph::Node> secondRef(second);
  second.AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(), &hub1);
  EXPECT_FALSE(second.ActiveSelf());
  Step(1);
  EXPECT_FALSE(secondRef) << "destroyed with its whole object";
  EXPECT_EQ(LevelManager::Instance(), &hub1);

  hub1.AddMoney();
  EXPECT_EQ(StoredInt("Money"), 10000);
  EXPECT_EQ(hub1.MoneyObserver().Money(), 10000);

  engine->Destroy(first);
  Step(1);
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  // A new scene's hub takes over.
  auto& hub3 = engine->CreateNode("Level").AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(), &hub3);

  // Another engine has its own hub, or none.
  {
    // Instance() answers for the engine made last; when this one goes at the end of the block,
    // hub3 is found again.
    ph::Engine other;
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    auto& otherHub = other.CreateNode("Level").AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), &otherHub);
  }
  EXPECT_EQ(LevelManager::Instance(), &hub3);
}

TEST_F(LevelManagerTest, BeforeTheTutorialThePlayerStartsAtTheSpawnPointWithTheCameraOnHim) {
  BuildScene();
  Step(1);
  // He was created at (4, 0, 4), about 12.8 units from the spawn point, so this holds only if he
  // was moved.
  EXPECT_LT(glm::distance(player->GetNode().Position(), spawn->Position()), 1e-4f);
  // Snapped, not gliding: a glide would cover only a fraction of the 17 units in one frame.
  EXPECT_LT(glm::distance(rig->GetNode().Position(), spawn->Position()), 1e-4f);
}

TEST_F(LevelManagerTest, AfterTheTutorialThePlayerStartsWhereTheSceneHasHim) {
  // Set before the scene is built, so the flag is already stored when the hub starts.
  basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
  BuildScene();
  Step(1);
  EXPECT_LT(glm::distance(player->GetNode().Position(), glm::vec3(4, 0, 4)), 1e-4f);
}

}  // namespace
}  // namespace park
