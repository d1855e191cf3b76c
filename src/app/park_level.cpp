#include "app/park_level.h"

#include <string>

#include "app/ride_zones.h"
#include "app/tutorial_level.h"
#include "app/visitor_template.h"
#include "park/bus_builder.h"
#include "park/bus_spawner.h"
#include "park/bus_stop.h"
#include "park/bus_stop_builder.h"
#include "park/carry_builder.h"
#include "park/level_manager.h"
#include "park/separate_trigger.h"
#include "park/ticket_building_builder.h"
#include "park/ticket_windows_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "player/camera_controller.h"
#include "player/camera_zoom_trigger.h"
#include "player/player.h"
#include "player/player_builder.h"
#include "ui/hud_builder.h"
#include "ui/ui_manager.h"

namespace app {

namespace {

const glm::vec4 kGrass{0.47f, 0.74f, 0.38f, 1};
const glm::vec4 kPaving{0.86f, 0.82f, 0.72f, 1};
const glm::vec4 kHedge{0.26f, 0.52f, 0.30f, 1};
const glm::vec4 kZoneMark{1.0f, 1.0f, 1.0f, 0.35f};
const glm::vec4 kGateWood{0.55f, 0.36f, 0.22f, 1};
const glm::vec4 kGateSign{0.93f, 0.38f, 0.30f, 1};

// The park's size: a square of this half width, fenced by hedges.
constexpr float kHalfSize = 18.0f;

std::shared_ptr<ph::Material> Paint(const glm::vec4& colour, const char* name) {
  return ph::Material::Create(colour, name);
}

void BuildGround(ph::Scene& scene) {
  ph::Node& ground = scene.CreateNode("Ground");
  ground.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ph::MeshData::Plane({80, 80}), "ground"),
                                        Paint(kGrass, "grass"));
  ph::Node& plaza = scene.CreateNode("Plaza");
  plaza.SetPosition({0, 0.02f, 0});
  plaza.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::RoundedBox({10, 0.04f, 10}, 0.02f), "plaza"),
      Paint(kPaving, "paving"));
}

// Hedges around the park: the player slides along them and never leaves. Visitors leave
// through the exit gate in the south hedge, which is barred for the player alone (tweened
// walks pass colliders).
constexpr float kGateX = -14.0f, kGateHalfWidth = 1.5f;

void BuildWalls(ph::Scene& scene) {
  struct Wall {
    const char* name;
    glm::vec3 position, size;
    bool visible;
  };
  const float h = 1.2f, t = 0.8f, l = 2 * kHalfSize + t;
  const float west = -kHalfSize - t / 2, gateWest = kGateX - kGateHalfWidth,
              gateEast = kGateX + kGateHalfWidth, east = kHalfSize + t / 2;
  // The bus road crosses the park through both gates.
  for (const Wall& w :
       {Wall{"WallNorthWest",
             {(west + gateWest) / 2, h / 2, kHalfSize},
             {gateWest - west, h, t},
             true},
        Wall{"WallNorthEast",
             {(gateEast + east) / 2, h / 2, kHalfSize},
             {east - gateEast, h, t},
             true},
        Wall{"RoadGateBar", {kGateX, h / 2, kHalfSize}, {2 * kGateHalfWidth, h, t}, false},
        Wall{"WallSouthWest",
             {(west + gateWest) / 2, h / 2, -kHalfSize},
             {gateWest - west, h, t},
             true},
        Wall{"WallSouthEast",
             {(gateEast + east) / 2, h / 2, -kHalfSize},
             {east - gateEast, h, t},
             true},
        Wall{"ExitGateBar", {kGateX, h / 2, -kHalfSize}, {2 * kGateHalfWidth, h, t}, false},
        Wall{"WallEast", {kHalfSize, h / 2, 0}, {t, h, l}, true},
        Wall{"WallWest", {-kHalfSize, h / 2, 0}, {t, h, l}, true}}) {
    ph::Node& wall = scene.CreateNode(w.name);
    wall.SetPosition(w.position);
    if (w.visible) {
      wall.AddComponent<ph::MeshRenderer>(
          ph::Mesh::Create(ph::MeshData::RoundedBox(w.size, 0.3f), w.name), Paint(kHedge, "hedge"));
    }
    wall.AddComponent<ph::BoxCollider>().SetSize(w.size);
  }
  // The gate: two posts and a beam over the way out.
  auto post = ph::Mesh::Create(ph::MeshData::Cylinder(0.22f, 2.6f, 16), "gate_post");
  auto wood = Paint(kGateWood, "gate_wood");
  for (float x : {kGateX - kGateHalfWidth, kGateX + kGateHalfWidth}) {
    ph::Node& p = scene.CreateNode("ExitGatePost");
    p.SetPosition({x, 1.3f, -kHalfSize});
    p.AddComponent<ph::MeshRenderer>(post, wood);
  }
  ph::Node& beam = scene.CreateNode("ExitGateBeam");
  beam.SetPosition({kGateX, 2.55f, -kHalfSize});
  beam.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::RoundedBox({2 * kGateHalfWidth + 0.6f, 0.35f, 0.4f}, 0.08f),
                       "gate_beam"),
      Paint(kGateSign, "gate_sign"));
}

// A round zone on the ground with a trigger the player walks into.
park::SeparateTrigger& BuildZoneTrigger(ph::Node& zone, float radius) {
  ph::Node& trigger = zone.CreateChild(zone.Name() + "_Trigger");
  auto& sphere = trigger.AddComponent<ph::SphereCollider>();
  sphere.SetRadius(radius);
  sphere.SetTrigger(true);
  ph::Node& mark = zone.CreateChild(zone.Name() + "_Mark");
  mark.SetLocalPosition({0, 0.03f, 0});
  mark.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Cylinder(radius, 0.02f, 40), "zone_mark"),
      Paint(kZoneMark, "zone_mark"));
  return trigger.AddComponent<park::SeparateTrigger>();
}

void BuildZoomZone(ph::Scene& scene, const glm::vec3& at) {
  ph::Node& zone = scene.CreateNode("ZoomZone");
  zone.SetPosition(at);
  auto& trigger = BuildZoneTrigger(zone, 8.0f);
  auto& zoom = trigger.GetNode().AddComponent<player::CameraZoomTrigger>();
  zoom.SetTriggerZone(ph::Ref<park::SeparateTrigger>(trigger));
}

std::vector<ph::Ref<ph::Node>> BuildExitRoute(ph::Scene& scene) {
  std::vector<ph::Ref<ph::Node>> route;
  int i = 0;
  // Out through the gate in the south hedge and away.
  for (glm::vec3 p :
       {glm::vec3(-9, 0, -11), glm::vec3(kGateX, 0, -15.5f), glm::vec3(kGateX, 0, -26)}) {
    ph::Node& point = scene.CreateNode("ExitPoint" + std::to_string(i++));
    point.SetPosition(p);
    route.emplace_back(point);
  }
  return route;
}

// The road the buses take: in through the south gate, past the stop, out through the north
// gate. Buses keep the rotation they were made with and look along +z, the way they drive.
constexpr float kRoadX = kGateX;

void BuildRoad(ph::Scene& scene) {
  static const auto asphalt = Paint({0.36f, 0.37f, 0.40f, 1}, "road");
  static const auto line = Paint({0.96f, 0.94f, 0.86f, 1}, "road line");
  ph::Node& road = scene.CreateNode("BusRoad");
  road.SetPosition({kRoadX, 0.01f, 0});
  road.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Box({3.2f, 0.02f, 80}), "road"), asphalt);
  for (int i = -10; i <= 10; ++i) {
    ph::Node& dash = road.CreateChild("RoadDash");
    dash.SetLocalPosition({0, 0.015f, static_cast<float>(i) * 4});
    dash.AddComponent<ph::MeshRenderer>(
        ph::Mesh::Create(ph::MeshData::Box({0.14f, 0.02f, 1.6f}), "road_dash"), line);
  }
}

// The bus stop beside the road and the spawner that sends its buses.
void BuildBusTraffic(ph::Scene& scene, TutorialParts& parts) {
  ph::Node& stopNode = scene.CreateNode("BusStop");
  stopNode.SetPosition({kRoadX, 0, 2});
  park::BusStopLayout layout;
  layout.queueOffset = {3.2f, 0, -0.5f};
  layout.shelterOffset = {2.5f, 0, 5.5f};
  layout.stationOffset = {5.8f, 0, -2.5f};
  // A busload fills the first level of the queue.
  layout.spawnCustomersCount = 4;
  park::BusStop& stop = park::BuildBusStop(stopNode, layout);

  ph::Node& spawn = scene.CreateNode("BusSpawnPoint");
  spawn.SetPosition({kRoadX, 0, -34});
  ph::Node& exit = scene.CreateNode("BusExitPoint");
  exit.SetPosition({kRoadX, 0, 34});
  ph::Node& spawnerNode = scene.CreateNode("BusSpawner");
  auto& spawner = spawnerNode.AddComponent<park::BusSpawner>();
  spawner._busStops = {ph::Ref<park::BusStop>(stop)};
  spawner._busSpawnPoint = ph::Ref<ph::Node>(spawn);
  spawner._busExitPoint = ph::Ref<ph::Node>(exit);
  // A road of 36 units to the stop: 4.5 s at this speed.
  spawner._busSpeed = 8.0f;
  parts.busStop = &stop;
  parts.busSpawner = &spawner;
}

// The park's flow of visitors up to the rides: the bus stop's queue gives the player a crowd,
// the ticket building serves it and gives a stack of ticket holders for the rides' queues.
void BuildVisitorFlow(ph::Scene& scene, TutorialParts& parts) {
  BuildRoad(scene);
  BuildBusTraffic(scene, parts);

  ph::Node& ticketNode = scene.CreateNode("TicketWindows");
  ticketNode.SetPosition({-1, 0, 6.5f});
  park::TicketBuildingLayout tickets;
  // In front of the middle window, between the two lines; the giving line off the plaza.
  tickets.stationOffset = {0, 0, -2.4f};
  tickets.givingQueueOffset = {7.0f, 0, -2.2f};
  parts.ticketWindows = &park::BuildTicketBuilding(ticketNode, tickets);
}

}  // namespace

void BuildParkLevel(ph::Scene& scene) {
  ph::Engine& engine = scene.GetEngine();
  BuildGround(scene);
  BuildWalls(scene);

  ph::Node& hubNode = scene.CreateNode("LevelManager");
  auto& hub = hubNode.AddComponent<park::LevelManager>();

  ph::Node& playerNode = scene.CreateNode("Player");
  player::Player& player = player::BuildPlayer(playerNode);
  park::BuildCarryGroups(player);
  hub.SetPlayer(ph::Ref<player::Player>(player));

  ph::Node& rig = scene.CreateNode("CameraRig");
  player::CameraController& camera = player::BuildCameraRig(rig, ph::Ref<ph::Node>(playerNode));
  hub.SetCameraController(ph::Ref<player::CameraController>(camera));

  const ui::Hud hud = ui::BuildHud(engine);
  hub.SetUI(ph::Ref<ui::UIManager>(hud.ui));
  hub.SetExitPoints(BuildExitRoute(scene));
  // Where the first play begins: the middle of the plaza.
  ph::Node& start = scene.CreateNode("TutorialSpawnPoint");
  hub.SetTutorialSpawnPoint(ph::Ref<ph::Node>(start));

  RegisterVisitorTemplate(engine);
  park::RegisterBusTemplate(engine);
  TutorialParts parts;
  BuildVisitorFlow(scene, parts);
  parts.rides = BuildRides(scene, *hud.ui);
  BuildTutorial(scene, *hud.ui, parts);
  BuildZoomZone(scene, {12, 0, -11});
}

}  // namespace app
