#include "app/park_level.h"

#include <cmath>
#include <string>

#include "app/backdrop.h"
#include "app/fog_follows_zoom.h"
#include "app/level.h"
#include "app/level_gates.h"
#include "app/ride_zones.h"
#include "app/short_faces.h"
#include "app/tutorial_level.h"
#include "app/upgrade_cost.h"
#include "app/visitor_template.h"
#include "park/bus_builder.h"
#include "park/bus_spawner.h"
#include "park/bus_stop.h"
#include "park/bus_stop_builder.h"
#include "park/carry_builder.h"
#include "park/level_manager.h"
#include "park/rounded_mesh.h"
#include "park/separate_trigger.h"
#include "park/ticket_building_builder.h"
#include "park/ticket_windows_controller.h"
#include "park/upgrade_info.h"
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
// The same grass in short faces, as it showed when it was one quad 700 m across: the light's
// rim term, worked out at its far corners, lit all of it a little, and short faces get
// almost none of it near the camera.
const glm::vec4 kShortFacedGrass{0.524f, 0.795f, 0.442f, 1};
const glm::vec4 kPaving{0.86f, 0.82f, 0.72f, 1};
const glm::vec4 kHedge{0.26f, 0.52f, 0.30f, 1};
const glm::vec4 kZoneMark{1.0f, 1.0f, 1.0f, 0.35f};
const glm::vec4 kGateWood{0.55f, 0.36f, 0.22f, 1};
const glm::vec4 kGateSign{0.93f, 0.38f, 0.30f, 1};
// The short-faced grass reaches this far past the hedges (past the hills), the skirt beyond
// it this far from the park's middle.
constexpr float kFieldMargin = 40.0f;
constexpr float kGroundReach = 350.0f;

std::shared_ptr<ph::Material> Paint(const glm::vec4& colour, const char* name) {
  return ph::Material::Create(colour, name);
}

void BuildGround(ph::Scene& scene, const GroundsConfig& grounds) {
  ph::Node& ground = scene.CreateNode("Ground");
  if (grounds.backdrop) {
    // The grass runs on past where any camera could see: short faces as far as the hills
    // and the near fog, a skirt of long ones beyond.
    const auto grass = Paint(kShortFacedGrass, "grass");
    const glm::vec2 size{grounds.east - grounds.west + 2 * kFieldMargin,
                         grounds.north - grounds.south + 2 * kFieldMargin};
    ground.SetPosition({(grounds.west + grounds.east) / 2, 0, (grounds.south + grounds.north) / 2});
    GroundMeshes meshes = BuildGroundMeshes(size, kGroundReach);
    ground.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(std::move(meshes.field), "ground"),
                                          grass);
    ph::Node& skirt = ground.CreateChild("GroundSkirt");
    skirt.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(std::move(meshes.skirt), "ground_skirt"),
                                         grass);
  } else {
    ground.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ph::MeshData::Plane({80, 80}), "ground"),
                                          Paint(kGrass, "grass"));
  }
  // A slab: a short-faced top, and its edges.
  const glm::vec3 slab = grounds.plazaSize;
  const auto paving = Paint(kPaving, "paving");
  ph::Node& plaza = scene.CreateNode("Plaza");
  plaza.SetPosition(grounds.plazaPosition);
  plaza.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(SidesOf(slab), "plaza_edge"), paving);
  ph::Node& top = plaza.CreateChild("PlazaTop");
  top.SetLocalPosition({0, slab.y / 2, 0});
  top.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ShortFacedPlane({slab.x, slab.z}), "plaza"),
                                     paving);
}

// Hedges around the park: the player slides along them and never leaves. Visitors leave
// through the exit gate in the south hedge, which is barred for the player alone (tweened
// walks pass colliders).
void BuildWalls(ph::Scene& scene, const GroundsConfig& g) {
  struct Wall {
    const char* name;
    glm::vec3 position, size;
    bool visible;
  };
  const float gateX = g.gateX, gateHalfWidth = g.gateHalfWidth;
  const float h = 1.2f, t = 0.8f, l = g.north - g.south + t, midZ = (g.north + g.south) / 2;
  const float west = g.west - t / 2, gateWest = gateX - gateHalfWidth,
              gateEast = gateX + gateHalfWidth, east = g.east + t / 2;
  // The bus road crosses the park through both gates.
  for (const Wall& w :
       {Wall{"WallNorthWest",
             {(west + gateWest) / 2, h / 2, g.north},
             {gateWest - west, h, t},
             true},
        Wall{"WallNorthEast",
             {(gateEast + east) / 2, h / 2, g.north},
             {east - gateEast, h, t},
             true},
        Wall{"RoadGateBar", {gateX, h / 2, g.north}, {2 * gateHalfWidth, h, t}, false},
        Wall{"WallSouthWest",
             {(west + gateWest) / 2, h / 2, g.south},
             {gateWest - west, h, t},
             true},
        Wall{"WallSouthEast",
             {(gateEast + east) / 2, h / 2, g.south},
             {east - gateEast, h, t},
             true},
        Wall{"ExitGateBar", {gateX, h / 2, g.south}, {2 * gateHalfWidth, h, t}, false},
        Wall{"WallEast", {g.east, h / 2, midZ}, {t, h, l}, true},
        Wall{"WallWest", {g.west, h / 2, midZ}, {t, h, l}, true}}) {
    ph::Node& wall = scene.CreateNode(w.name);
    wall.SetPosition(w.position);
    if (w.visible) {
      // Two steps of rounding: from the player's camera, 15 m off or more, the hedge's 0.3 m
      // edge is at most about 10 px round, and two steps keep within 0.2 px of the arc (300
      // faces where three steps took 588, on a hedge seen whole in every view).
      wall.AddComponent<ph::MeshRenderer>(
          ph::Mesh::Create(ph::MeshData::RoundedBox(w.size, 0.3f, 2), w.name),
          Paint(kHedge, "hedge"));
    }
    wall.AddComponent<ph::BoxCollider>().SetSize(w.size);
  }
  // The gate: two posts and a beam over the way out.
  auto post = ph::Mesh::Create(ph::MeshData::Cylinder(0.22f, 2.6f, 16), "gate_post");
  auto wood = Paint(kGateWood, "gate_wood");
  for (float x : {gateX - gateHalfWidth, gateX + gateHalfWidth}) {
    ph::Node& p = scene.CreateNode("ExitGatePost");
    p.SetPosition({x, 1.3f, g.south});
    p.AddComponent<ph::MeshRenderer>(post, wood);
  }
  ph::Node& beam = scene.CreateNode("ExitGateBeam");
  beam.SetPosition({gateX, 2.55f, g.south});
  beam.AddComponent<ph::MeshRenderer>(
      park::RoundedBoxMesh("gate_beam", {2 * gateHalfWidth + 0.6f, 0.35f, 0.4f}, 0.08f),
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
      ph::Material::CreateDecal(kZoneMark, "zone_mark", 1));
  return trigger.AddComponent<park::SeparateTrigger>();
}

void BuildZoomZone(ph::Scene& scene, const ZoomZoneConfig& config) {
  ph::Node& zone = scene.CreateNode("ZoomZone");
  zone.SetPosition(config.position);
  auto& trigger = BuildZoneTrigger(zone, config.radius);
  auto& zoom = trigger.GetNode().AddComponent<player::CameraZoomTrigger>();
  zoom.SetTriggerZone(ph::Ref<park::SeparateTrigger>(trigger));
}

// Riders walk out of the park along these points.
std::vector<ph::Ref<ph::Node>> BuildExitRoute(ph::Scene& scene, const Level& level) {
  std::vector<ph::Ref<ph::Node>> route;
  int i = 0;
  for (const glm::vec3& p : level.exitPoints) {
    ph::Node& point = scene.CreateNode("ExitPoint" + std::to_string(i++));
    point.SetPosition(p);
    route.emplace_back(point);
  }
  return route;
}

// The road the buses take: in through the south gate, past the stop, out through the north
// gate. Buses keep the rotation they were made with and look along +z, the way they drive.
void BuildRoad(ph::Scene& scene, const BusRoadConfig& config) {
  static const auto asphalt = Paint({0.36f, 0.37f, 0.40f, 1}, "road");
  static const auto line = ph::Material::CreateDecal({0.96f, 0.94f, 0.86f, 1}, "road line", 1);
  // From beyond where buses appear to beyond where they leave.
  const float middle = (config.spawnZ + config.exitZ) / 2;
  const float length = std::abs(config.exitZ - config.spawnZ) + 12;
  ph::Node& road = scene.CreateNode("BusRoad");
  road.SetPosition({config.x, 0.01f, middle});
  road.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(SidesOf({3.2f, 0.02f, length}), "road_edge"),
                                      asphalt);
  ph::Node& top = road.CreateChild("RoadTop");
  top.SetLocalPosition({0, 0.01f, 0});
  top.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ShortFacedPlane({3.2f, length}), "road"),
                                     asphalt);
  const int dashes = static_cast<int>(length / 8);
  // One mesh for all the dashes: one draw call.
  const auto dashMesh = ph::Mesh::Create(ph::MeshData::Box({0.14f, 0.02f, 1.6f}), "road_dash");
  for (int i = -dashes; i <= dashes; ++i) {
    ph::Node& dash = road.CreateChild("RoadDash");
    dash.SetLocalPosition({0, 0.015f, static_cast<float>(i) * 4});
    dash.AddComponent<ph::MeshRenderer>(dashMesh, line);
  }
}

park::QueueLayout Queue(const QueueConfig& config) {
  park::QueueLayout layout;
  layout.slotsPerLevel = config.slotsPerLevel;
  layout.spacing = config.spacing;
  return layout;
}

// The bus stop beside the road and the spawner that sends its buses.
void BuildBusTraffic(ph::Scene& scene, const Level& level, TutorialParts& parts) {
  const BusStopConfig& config = level.busStop;
  ph::Node& stopNode = scene.CreateNode(config.name);
  stopNode.SetPosition(config.position);
  park::BusStopLayout layout;
  layout.queueOffset = config.queueOffset;
  layout.shelterOffset = config.shelterOffset;
  layout.stationOffset = config.stationOffset;
  layout.queue = Queue(config.queue);
  layout.spawnCustomersCount = config.spawnCustomersCount;
  layout.maxBusesCount = config.maxBusesCount;
  park::BusStop& stop = park::BuildBusStop(stopNode, layout);
  SetCost(stop.QueueUpgrade(), config.queueUpgrade);
  SetCost(stop.BusesUpgrade(), config.busesUpgrade);

  const BusRoadConfig& road = level.busRoad;
  ph::Node& spawn = scene.CreateNode("BusSpawnPoint");
  spawn.SetPosition({road.x, 0, road.spawnZ});
  ph::Node& exit = scene.CreateNode("BusExitPoint");
  exit.SetPosition({road.x, 0, road.exitZ});
  ph::Node& spawnerNode = scene.CreateNode("BusSpawner");
  auto& spawner = spawnerNode.AddComponent<park::BusSpawner>();
  spawner._busStops = {ph::Ref<park::BusStop>(stop)};
  spawner._busSpawnPoint = ph::Ref<ph::Node>(spawn);
  spawner._busExitPoint = ph::Ref<ph::Node>(exit);
  spawner._busSpeed = road.busSpeed;
  parts.busStop = &stop;
  parts.busSpawner = &spawner;
}

// The park's flow of visitors up to the rides: the bus stop's queue gives the player a crowd,
// the ticket building serves it and gives a stack of ticket holders for the rides' queues.
void BuildVisitorFlow(ph::Scene& scene, const Level& level, TutorialParts& parts) {
  BuildRoad(scene, level.busRoad);
  BuildBusTraffic(scene, level, parts);

  const TicketBuildingConfig& config = level.ticketBuilding;
  ph::Node& ticketNode = scene.CreateNode(config.name);
  ticketNode.SetPosition(config.position);
  park::TicketBuildingLayout tickets;
  tickets.windows = config.windows;
  tickets.takingQueueOffset = config.takingQueueOffset;
  tickets.givingQueueOffset = config.givingQueueOffset;
  tickets.stationOffset = config.stationOffset;
  tickets.takingQueue = Queue(config.takingQueue);
  tickets.givingQueue = Queue(config.givingQueue);
  tickets.interactDuration = config.interactDuration;
  park::TicketWindowsController& controller = park::BuildTicketBuilding(ticketNode, tickets);
  SetCost(controller.QueueUpgrade(), config.queueUpgrade);
  SetCost(controller.TicketWindowsUpgrade(), config.windowsUpgrade);
  parts.ticketWindows = &controller;
}

}  // namespace

void BuildParkLevel(ph::Scene& scene, const Level& level) {
  ph::Engine& engine = scene.GetEngine();
  BuildGround(scene, level.grounds);
  BuildWalls(scene, level.grounds);
  if (level.grounds.backdrop) BuildBackdrop(scene, level.grounds);

  ph::Node& hubNode = scene.CreateNode("LevelManager");
  auto& hub = hubNode.AddComponent<park::LevelManager>();

  ph::Node& playerNode = scene.CreateNode("Player");
  player::Player& player = player::BuildPlayer(playerNode);
  park::BuildCarryGroups(player);
  hub.SetPlayer(ph::Ref<player::Player>(player));

  ph::Node& rig = scene.CreateNode("CameraRig");
  player::CameraController& camera = player::BuildCameraRig(rig, ph::Ref<ph::Node>(playerNode));
  hub.SetCameraController(ph::Ref<player::CameraController>(camera));
  rig.AddComponent<FogFollowsZoom>().SetCamera(ph::Ref<ph::Node>(*camera.Camera()));

  const ui::Hud hud = ui::BuildHud(engine);
  hub.SetUI(ph::Ref<ui::UIManager>(hud.ui));
  hub.SetExitPoints(BuildExitRoute(scene, level));
  // Where the first play begins.
  ph::Node& start = scene.CreateNode("TutorialSpawnPoint");
  start.SetPosition(level.tutorial.spawnPoint);
  hub.SetTutorialSpawnPoint(ph::Ref<ph::Node>(start));

  RegisterVisitorTemplate(engine);
  park::RegisterBusTemplate(engine);
  TutorialParts parts;
  BuildVisitorFlow(scene, level, parts);
  parts.rides = BuildRides(scene, *hud.ui, level);
  BuildTutorial(scene, *hud.ui, level, parts);
  BuildGates(scene, level, parts);
  for (const ZoomZoneConfig& zoom : level.zoomZones) BuildZoomZone(scene, zoom);
}

}  // namespace app
