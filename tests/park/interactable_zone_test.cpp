#include "park/interactable_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub_test_fixture.h"
#include "park/separate_trigger.h"
#include "platform/input/joystick_axes.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "player/player.h"
#include "player/player_builder.h"

namespace park {
namespace {

// Writes down every interaction it is handed.
class LoggingZone : public InteractableZone {
 public:
  std::vector<std::string> events;

 protected:
  void StartInteract(IPlayer& player) override {
    events.push_back("start " + player.GetNode().Name());
  }
  void StopInteract(IPlayer& player) override {
    events.push_back("stop " + player.GetNode().Name());
  }
};

using Events = std::vector<std::string>;

// A 2 x 2 x 2 volume on a child of the zone at x = 5, and the player at the origin.
class InteractableZoneTest : public test::HubTestFixture {
 protected:
  void SetUp() override {
    HubTestFixture::SetUp();
    ph::Node& zoneNode = engine->CreateNode("Zone");
    zoneNode.SetPosition({5, 0, 0});
    ph::Node& volume = zoneNode.CreateChild("Volume");
    volume.SetLocalPosition({0, 1, 0});
    auto& box = volume.AddComponent<ph::BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetTrigger(true);
    auto& trigger = volume.AddComponent<SeparateTrigger>();
    zone = &zoneNode.AddComponent<LoggingZone>();
    zone->SetTriggerZone(ph::Ref<SeparateTrigger>(trigger));

    ph::Node& playerNode = engine->CreateNode("Hero");
    player = &player::BuildPlayer(playerNode);
    Step(2);
  }

  ph::JoystickAxes& Axes() { return engine->System<ph::JoystickAxes>(); }
  float PlayerX() const { return player->GetNode().Position().x; }

  LoggingZone* zone = nullptr;
  player::Player* player = nullptr;
};

TEST_F(InteractableZoneTest, PlayerWalkedByTheJoystickEntersOnceAndLeavesOnce) {
  Axes().SetOverride(1, 0);
  Run(0.5);  // 2.5 units: the capsule's edge is still short of the volume at 4
  EXPECT_NEAR(PlayerX(), 2.5f, 0.1f);
  EXPECT_TRUE(zone->events.empty());

  Run(0.5);  // 5: in the middle
  EXPECT_NEAR(PlayerX(), 5.0f, 0.1f);
  EXPECT_EQ(zone->events, (Events{"start Hero"}));

  Axes().SetOverride(0, 0);
  Run(1.0);  // standing inside reports nothing more
  EXPECT_EQ(zone->events, (Events{"start Hero"}));

  Axes().SetOverride(1, 0);
  Run(1.0);
  EXPECT_GT(PlayerX(), 9.0f);
  EXPECT_EQ(zone->events, (Events{"start Hero", "stop Hero"}));

  // Walking back in starts the interaction afresh.
  Axes().SetOverride(-1, 0);
  Run(1.0);
  EXPECT_EQ(zone->events, (Events{"start Hero", "stop Hero", "start Hero"}));
}

TEST_F(InteractableZoneTest, AVisitorWalkingThroughStartsNothing) {
  ph::Node& visitor = engine->CreateNode("Visitor");
  visitor.SetPosition({0, 0, 0});
  auto& capsule = visitor.AddComponent<ph::CapsuleCollider>();
  capsule.SetCenter({0, 0.8f, 0});
  visitor.AddComponent<ph::Rigidbody>().SetKinematic(true);
  player->GetNode().SetPosition({0, 0, -20});
  Step(2);
  for (int i = 1; i <= 60; ++i) {
    visitor.SetPosition({10.0f * i / 60, 0, 0});
    Step(1);
  }
  EXPECT_TRUE(zone->events.empty());
}

TEST_F(InteractableZoneTest, APlayerComponentBelowTheColliderDoesNotCount) {
  // A collider whose own node has no Player (a carried prop on a child of the player) is
  // ignored, even though a Player sits above it.
  ph::Node& prop = player->GetNode().CreateChild("Prop");
  prop.SetLocalPosition({0, 1.0f, 0.6f});
  prop.AddComponent<ph::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
  prop.AddComponent<ph::Rigidbody>().SetKinematic(true);
  Step(1);
  player->GetNode().SetPosition({5, 0, 0});
  Step(3);
  // Only the player's own controller opens the zone: one start, not two.
  EXPECT_EQ(zone->events, (Events{"start Hero"}));
}

}  // namespace
}  // namespace park
