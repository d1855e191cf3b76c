/*
 * Puts a bus stop together under one node: the shelter, the queue, the upgrade station, then the
 * BusStop component that ties the last two together. The queue and the station come first because
 * the component holds references to them. The node joins the engine's build batch last, when all
 * the fields are filled in.
 */
#include "park/bus_stop_builder.h"

#include <memory>

#include "park/bus_stop.h"
#include "park/rounded_mesh.h"
#include "park/upgrade_man.h"
#include "park/upgrade_station_builder.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/icons.h"

namespace park {

namespace {

// Takes a finished mesh, so that several pieces can share one, as the four posts do.
void Piece(ph::Node& parent, const char* name, std::shared_ptr<ph::Mesh> mesh,
           const std::shared_ptr<ph::Material>& material, const glm::vec3& at) {
  ph::Node& n = parent.CreateChild(name);
  n.SetLocalPosition(at);
  n.AddComponent<ph::MeshRenderer>(std::move(mesh), material);
}

// Makes a new mesh for this piece alone, named after it, and passes it to the overload above.
void Piece(ph::Node& parent, const char* name, ph::MeshData data,
           const std::shared_ptr<ph::Material>& material, const glm::vec3& at) {
  Piece(parent, name, ph::Mesh::Create(std::move(data), name), material, at);
}

// A roof on four posts, a bench and a round sign on a pole.
void BuildShelter(ph::Node& shelter) {
  // The materials are made with the first shelter and shared by later ones.
  static const auto frame = ph::Material::Create({0.32f, 0.36f, 0.42f, 1}, "shelter frame");
  static const auto roof = ph::Material::Create({0.22f, 0.55f, 0.80f, 1}, "shelter roof");
  static const auto bench = ph::Material::Create({0.62f, 0.42f, 0.25f, 1}, "shelter bench");
  static const auto sign = ph::Material::Create({0.98f, 0.80f, 0.20f, 1}, "bus sign");
  using ph::MeshData;
  // Centred at 1.2, a post 2.4 high stands on the ground and reaches 0.03 into the roof, whose
  // underside is at 2.45 - 0.08 = 2.37.
  const auto post = ph::Mesh::Create(MeshData::Cylinder(0.07f, 2.4f, 8), "Post");
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.6f, 1.6f}) Piece(shelter, "Post", post, frame, {x, 1.2f, z});
  Piece(shelter, "Roof", RoundedBoxMesh("Roof", {2.3f, 0.16f, 3.8f}, 0.06f), roof, {0, 2.45f, 0});
  Piece(shelter, "Bench", RoundedBoxMesh("Bench", {0.5f, 0.12f, 2.6f}, 0.04f), bench,
        {0.5f, 0.5f, 0});
  Piece(shelter, "SignPole", MeshData::Cylinder(0.06f, 2.8f, 8), frame, {-0.9f, 1.4f, -2.4f});
  Piece(shelter, "Sign", MeshData::Cylinder(0.42f, 0.08f, 20), sign, {-0.9f, 2.7f, -2.4f});
}

}  // namespace

BusStop& BuildBusStop(ph::Node& stopNode, const BusStopLayout& layout) {
  ph::Engine::BuildBatch batch(stopNode.GetEngine());
  ph::Node& shelter = stopNode.CreateChild("Shelter");
  shelter.SetLocalPosition(layout.shelterOffset);
  BuildShelter(shelter);

  // Child names start with the stop's own: a stop called A gets AQueue and AUpgrades.
  ph::Node& queueNode = stopNode.CreateChild(stopNode.Name() + "Queue");
  queueNode.SetLocalPosition(layout.queueOffset);
  // A copy, since the layout is const. The interact type is set here whatever the caller chose,
  // because a stop's queue has to give its visitors to the player's crowd.
  QueueLayout queueLayout = layout.queue;
  queueLayout.interactType = CustomerQueue::InteractType::ToCrowdGiving;
  CustomerQueue& queue = BuildCustomerQueue(queueNode, queueLayout);

  ph::Node& stationNode = stopNode.CreateChild(stopNode.Name() + "Upgrades");
  stationNode.SetLocalPosition(layout.stationOffset);
  UpgradeMan& station = BuildUpgradeStation(stationNode);

  // BusStop::Awake reads the queue, the station and the bus limit, so they must be set before the
  // node is added to the batch. Without a queue, Awake would set the highest queue level to 0.
  auto& stop = stopNode.AddComponent<BusStop>();
  stop.SpawnCustomersCount = layout.spawnCustomersCount;
  stop._maxBusesCount = layout.maxBusesCount;
  stop._queue = ph::Ref<CustomerQueue>(queue);
  stop._upgradeMan = ph::Ref<UpgradeMan>(station);
  stop.QueueUpgrade().Name = "BIGGER STOP";
  stop.QueueUpgrade().Description = "Room for more visitors";
  stop.QueueUpgrade().Icon = ph::ui::Icons::Get("queue");
  stop.BusesUpgrade().Name = "MORE BUSES";
  stop.BusesUpgrade().Description = "One more bus each time";
  stop.BusesUpgrade().Icon = ph::ui::Icons::Get("bus");
  batch.Add(stopNode);
  return stop;
}

}  // namespace park
