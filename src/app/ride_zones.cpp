#include "app/ride_zones.h"

#include "app/pile_label.h"

#include <string>

#include "park/attraction.h"
#include "park/buying_zone.h"
#include "park/gates.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/path_following_attraction.h"
#include "park/ride_builder.h"
#include "park/separate_trigger.h"
#include "park/spinning_attraction.h"
#include "park/swinging_attraction.h"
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
  ph::Ref<park::BuyingZone> _zone;

 protected:
  void Start() override {
    park::BuyingZone* zone = _zone.Get();
    if (!zone) return;
    if (zone->ZonePurchased() && !zone->PurchasePending()) {
      GetNode().SetActive(false);
      return;
    }
    _purchased = zone->OnZonePurchased().Subscribe([this] { GetNode().SetActive(false); });
  }

 private:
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
  mark.SetLocalPosition({0, 0.04f, 0});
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
  zone.OnZonePurchased()
      .Subscribe([built] {
        if (built) built->StartBuildingAnim();
      })
      .Release();
  // The ride's pile shows what waits on it.
  if (park::MoneyKeeper* pile = ride.GetMoneyKeeper()) pile->GetNode().AddComponent<PileLabel>();
  return zone;
}

}  // namespace

SliceRides BuildRides(ph::Scene& scene, ui::UIManager& ui) {
  ph::Node& spinnerNode = scene.CreateNode("Spinner");
  spinnerNode.SetPosition({9, 0, -8});
  park::Attraction& spinner = park::BuildSpinningRide(spinnerNode);

  ph::Node& boatNode = scene.CreateNode("SwingBoat");
  boatNode.SetPosition({-3, 0, -11});
  park::Attraction& boat = park::BuildSwingingRide(boatNode);

  ph::Node& trackNode = scene.CreateNode("TrackRide");
  trackNode.SetPosition({11, 0, 12});
  park::RideSurroundings trackAround;
  trackAround.queueOffset = {-6.5f, 0, -7.0f};
  trackAround.pileOffset = {2.5f, 0, -4.8f};
  trackAround.stationOffset = {-0.8f, 0, -4.6f};
  trackAround.exitOffset = {5.0f, 0, -3.8f};
  park::Attraction& track = park::BuildTrackRide(trackNode, trackAround);

  park::BuyingZone& spinnerZone = BuildZone(scene, ui, "SpinnerZone", {9, 0, -12.6f}, 150, spinner);
  park::BuyingZone& boatZone = BuildZone(scene, ui, "SwingBoatZone", {-3, 0, -15.4f}, 600, boat);
  park::BuyingZone& trackZone = BuildZone(scene, ui, "TrackRideZone", {7.0f, 0, 7.6f}, 1000, track);
  // Each next ride's zone appears once the ride before it is bought.
  boatZone.GetNode().AddComponent<park::DisableWhileObjectLocked>().otherObject =
      ph::Ref<park::BuyingZone>(spinnerZone);
  trackZone.GetNode().AddComponent<park::DisableWhileObjectLocked>().otherObject =
      ph::Ref<park::BuyingZone>(boatZone);
  return {&spinner, &spinnerZone, &boatZone};
}

}  // namespace app
