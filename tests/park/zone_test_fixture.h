#pragma once
// The hub fixture plus what the queues and money piles stand on: real physics for their
// zones, the hub with its wallet, the vibration service over recorded haptics, and a player
// whose kinematic capsule walks into zones as the character would.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/data/data_manager.h"
#include "framework/vibro/ferrox_vibro_client.h"
#include "framework/vibro/vibro_manager.h"
#include "hub_test_fixture.h"
#include "park/i_camera_controller.h"
#include "park/level_manager.h"
#include "platform/core/node.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics_backend.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/player.h"

namespace park::test {

// Records where the park asked the camera to look.
class RecordingCamera : public ICameraController {
 public:
  void ForceFollow() override {}
  void FocusToTarget(const FocusInfo& info) override { focuses.push_back(info); }
  void FocusToTarget(const glm::vec3& at) override { FocusToTarget(FocusInfo(at, 0.7f, 1.5f)); }
  void SetZoom(float) override {}
  std::vector<FocusInfo> focuses;
};

class ZoneTestFixture : public HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    StartServices();
  }

  // The game stops (the engine goes, the save stays) and starts again on the same save.
  void Restart() {
    engine.reset();
    engine = std::make_unique<ph::Engine>();
    basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));
    basalt::RegisterJsonClientTemplates(*engine);
    StartServices();
  }

  void StartServices() {
    basalt::BasaltSettings settings;
    settings.json.client = basalt::LibraryJsonClient::kTemplateName;
    settings.vibro.client = std::string(basalt::FerroxVibroClient::kTemplateName);
    basalt::BasaltSettings::Use(std::move(settings));
    engine->CreateNode("JsonManager").AddComponent<basalt::JsonManager>();
    engine->CreateNode("DataManager").AddComponent<basalt::DataManager>();
    auto backend = std::make_unique<ph::RecordingHapticsBackend>();
    haptics = backend.get();
    engine->System<ph::Haptics>().SetBackend(std::move(backend));
    engine->CreateNode("VibroManager").AddComponent<basalt::VibroManager>();
    ph::PhysicsWorld::Of(*engine);
    hub = &engine->CreateNode("Level").AddComponent<LevelManager>();
  }

  // A player far away from every zone; MovePlayer puts it where the next physics step sees it.
  player::Player& MakePlayer(const glm::vec3& at = {50, 0, 50}) {
    ph::Node& node = engine->CreateNode("Player");
    node.SetPosition(at);
    return MakePlayerOn(node);
  }
  // The player's capsule, body and Player on `node`, which may hold parts of the test's own.
  player::Player& MakePlayerOn(ph::Node& node) {
    auto& capsule = node.AddComponent<ph::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    node.AddComponent<ph::Rigidbody>().SetKinematic(true);
    player = &node.AddComponent<player::Player>();
    hub->SetPlayer(ph::Ref<IPlayer>(player));
    return *player;
  }
  void MovePlayer(const glm::vec3& to) { player->GetNode().SetPosition(to); }

  size_t HapticCount(ph::HapticKind kind) const {
    size_t n = 0;
    for (auto k : haptics->Calls()) n += (k == kind);
    return n;
  }

  ph::RecordingHapticsBackend* haptics = nullptr;
  LevelManager* hub = nullptr;
  player::Player* player = nullptr;
};

}  // namespace park::test
