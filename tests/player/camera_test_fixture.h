/*
 * Builds the scene that the camera tests share. SetUp adds a level manager, a player and a camera
 * rig to the hub fixture's engine, then makes the player and the rig known to the level manager.
 * Tests drive the player through the joystick axes or by moving his node, and read the result from
 * the rig.
 */
#pragma once
// The hub with a player built as the level builds him and the camera rig following him.

#include "framework/data/data_manager.h"
#include "hub_test_fixture.h"
#include "park/level_manager.h"
#include "platform/input/joystick_axes.h"
#include "player/camera_controller.h"
#include "player/player.h"
#include "player/player_builder.h"
#include "player/top_down_movement.h"

namespace player::test {

class CameraTestFixture : public park::test::HubTestFixture {
 protected:
  void SetUp() override {
    park::test::HubTestFixture::SetUp();
    // Done before the level manager exists, so that it never finds the tutorial unfinished.
    basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
    hub = &engine->CreateNode("Level").AddComponent<park::LevelManager>();
    ph::Node& hero = engine->CreateNode("Hero");
    player = &BuildPlayer(hero);
    movement = hero.GetComponent<TopDownMovement>();
    ph::Node& rigNode = engine->CreateNode("CameraRig");
    // The rig takes a reference to the hero to follow, so he has to be created first.
    rig = &BuildCameraRig(rigNode, ph::Ref<ph::Node>(hero));
    hub->SetPlayer(ph::Ref<Player>(player));
    hub->SetCameraController(ph::Ref<CameraController>(rig));
    Step(1);
  }

  ph::JoystickAxes& Axes() { return engine->System<ph::JoystickAxes>(); }
  glm::vec3 RigPosition() const { return rig->GetNode().Position(); }
  glm::vec3 PlayerPosition() const { return player->GetNode().Position(); }

  // Borrowed pointers, null until SetUp has run.
  park::LevelManager* hub = nullptr;
  Player* player = nullptr;
  TopDownMovement* movement = nullptr;
  CameraController* rig = nullptr;
};

}  // namespace player::test
