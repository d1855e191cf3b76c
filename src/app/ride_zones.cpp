/*
 * Builds a level's rides in the scene and sets up a buying zone for each of them. BuildRides goes
 * over the level's rides twice: first it creates and tunes the rides, then it creates the zones
 * and hands each one its ride's node to unlock. A purchase is answered in separate places: the
 * zone deals with the unlocked node, one subscription starts the build animation and another hides
 * the mark on the ground. The returned ParkRides holds plain pointers and owns nothing.
 */
#include "app/ride_zones.h"

#include <string>
#include <vector>

#include "app/level.h"
#include "app/pile_label.h"
#include "app/upgrade_cost.h"

#include "park/attraction.h"
#include "park/buying_zone.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/path_following_attraction.h"
#include "park/ride_builder.h"
#include "park/separate_trigger.h"
#include "park/spinning_attraction.h"
#include "park/swinging_attraction.h"
#include "park/upgrade_info.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "ui/buying_zone_progress_view.h"

namespace app {

namespace {

// The zone's mark on the ground goes once the zone is bought.
class BoughtZoneMark : public ph::Component {
 public:
  // Must be set before Start runs; with an empty reference the mark just stays visible.
  ph::Ref<park::BuyingZone> _zone;

 protected:
  void Start() override {
    park::BuyingZone* zone = _zone.Get();
    if (!zone) return;
    // A zone already purchased with nothing pending hides its mark at once. One whose purchase is
    // still pending falls through to the subscription and keeps its mark until the event fires.
    if (zone->ZonePurchased() && !zone->PurchasePending()) {
      GetNode().SetActive(false);
      return;
    }
    _purchased = zone->OnZonePurchased().Subscribe([this] { GetNode().SetActive(false); });
  }

 private:
  // The callback captures this, so the subscription must not outlive the component.
  ph::Subscription _purchased;
};

}  // namespace

park::BuyingZone& BuildBuyingZone(ph::Scene& scene, ui::UIManager& ui, const std::string& name,
                                  const glm::vec3& at, int cost, ph::Node& unlocked) {
  ph::Node& node = scene.CreateNode(name);
  node.SetPosition(at);
  ph::Node& trigger = node.CreateChild(name + "_Trigger");
  auto& sphere = trigger.AddComponent<ph::SphereCollider>();
  sphere.SetRadius(1.3f);
  sphere.SetTrigger(true);
  ph::Node& mark = node.CreateChild(name + "_Mark");
  // Raised a little so that the flat disc does not lie in the same plane as ground at the node's
  // height.
  mark.SetLocalPosition({0, 0.04f, 0});
  // Both materials are created on the first call and shared by every later zone; the two meshes
  // are created anew for each zone.
  static const auto gold = ph::Material::Create({1.0f, 0.82f, 0.25f, 0.75f}, "buying zone");
  static const auto inner = ph::Material::Create({1.0f, 1.0f, 1.0f, 0.35f}, "buying zone inner");
  mark.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Torus(1.25f, 0.09f, 40, 8), "zone_ring"), gold);
  ph::Node& disc = mark.CreateChild("Disc");
  disc.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Cylinder(1.2f, 0.02f, 40), "zone_disc"), inner);

  auto& zone = node.AddComponent<park::BuyingZone>();
  zone.SetDefaultCost(cost);
  zone.SetUnlockedObj(ph::Ref<ph::Node>(unlocked));
  zone.SetCashTemplate(park::CashBillTemplate());
  // The SeparateTrigger sits on the child node beside the sphere, while the zone is on the parent,
  // so the zone needs this reference to reach it.
  zone.SetTriggerZone(
      ph::Ref<park::SeparateTrigger>(trigger.AddComponent<park::SeparateTrigger>()));
  mark.AddComponent<BoughtZoneMark>()._zone = ph::Ref<park::BuyingZone>(zone);
  ui::SpawnBuyingZoneProgressView(ui, zone);
  return zone;
}

namespace {

park::BuyingZone& BuildZone(ph::Scene& scene, ui::UIManager& ui, const std::string& name,
                            const glm::vec3& at, int cost, park::Attraction& ride) {
  park::BuyingZone& zone = BuildBuyingZone(scene, ui, name, at, cost, ride.GetNode());
  ph::Ref<park::Attraction> built(ride);
  // The subscription is released, not stored, so nothing here ends it. The callback therefore
  // holds a Ref and tests it, in case the ride is gone by the time the zone is bought.
  zone.OnZonePurchased()
      .Subscribe([built] {
        if (built) built->StartBuildingAnim();
      })
      .Release();
  // The ride's pile shows what waits on it.
  if (park::MoneyKeeper* pile = ride.GetMoneyKeeper()) pile->GetNode().AddComponent<PileLabel>();
  return zone;
}

park::Attraction& BuildRide(ph::Scene& scene, const RideConfig& config) {
  ph::Node& node = scene.CreateNode(config.name);
  node.SetPosition(config.position);
  park::RideSurroundings around;
  around.queueOffset = config.queueOffset;
  around.pileOffset = config.pileOffset;
  around.stationOffset = config.stationOffset;
  around.exitOffset = config.exitOffset;
  around.queueSlotsPerLevel = config.queue.slotsPerLevel;
  around.queueSpacing = config.queue.spacing;
  // Each case must set this pointer, since the code after the switch dereferences it without a
  // test: a new RideKind needs its own case.
  park::Attraction* ride = nullptr;
  switch (config.kind) {
    case RideKind::Spinner: {
      park::SpinningAttraction& spinner = park::BuildSpinningRide(node, around);
      // Optional settings are applied only when the level gives them; otherwise the ride keeps the
      // value it was built with. Turns count only for a spinner, the swing angle only for a swing
      // boat, and loops for a swing boat or a track.
      if (config.turns) spinner.SetTurnsCount(*config.turns);
      ride = &spinner;
      break;
    }
    case RideKind::SwingBoat: {
      park::SwingingAttraction& boat = park::BuildSwingingRide(node, around);
      if (config.loops) boat.SetLoops(*config.loops);
      if (config.swingAngle) boat.SetSwingAngle(*config.swingAngle);
      ride = &boat;
      break;
    }
    case RideKind::Track: {
      park::PathFollowingAttraction& track = park::BuildTrackRide(node, around);
      if (config.loops) track.SetLoops(*config.loops);
      ride = &track;
      break;
    }
  }
  ride->SetBaseActiveCycleDuration(config.cycleDuration);
  ride->SetMaxDurationUpgrade(config.maxDurationUpgrade);
  ride->SetDurationMultiplierPerUpgrade(config.durationMultiplierPerUpgrade);
  SetCost(ride->QueueUpgrade(), config.queueUpgrade);
  SetCost(ride->DurationUpgrade(), config.durationUpgrade);
  return *ride;
}

}  // namespace

ParkRides BuildRides(ph::Scene& scene, ui::UIManager& ui, const Level& level) {
  ParkRides out;
  // Keeps level order, so built[i] belongs to level.rides[i] in the second loop. The map is sorted
  // by name and holds one entry per name, so it could not serve for that.
  std::vector<park::Attraction*> built;
  for (const RideConfig& config : level.rides) {
    built.push_back(&BuildRide(scene, config));
    out.rides[config.name] = built.back();
  }
  for (size_t i = 0; i < level.rides.size(); ++i) {
    const ZoneConfig& zone = level.rides[i].zone;
    park::BuyingZone& z = BuildZone(scene, ui, zone.name, zone.position, zone.cost, *built[i]);
    out.zones[zone.name] = &z;
    // If no ride bears the tutorial's name, first and firstZone stay null, and callers must allow
    // for it.
    if (level.rides[i].name == level.tutorial.firstRide) {
      out.first = built[i];
      out.firstZone = &z;
    }
  }
  return out;
}

}  // namespace app
