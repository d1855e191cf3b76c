#pragma once
// A level: the park's layout and economy as plain configuration, read from a JSON file
// (assets/levels/<name>.json, checked against assets/schemas/Level.schema.json; the README
// documents it). The scene builders take these structs; every figure left out of the file
// keeps the default written here.
//
// Stored progress hangs on names (a zone's remaining price, a building's upgrade levels, a
// pile's money), so reading a level refuses two objects of one name and references to names
// it does not hold.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace app {

// The price of one upgrade: level L costs baseCost + L * extraCostPerLevel.
struct UpgradeCost {
  int baseCost = 100;
  int extraCostPerLevel = 250;
};

struct QueueConfig {
  std::vector<int> slotsPerLevel{4, 4, 4};  // what each level adds; level 0 first
  float spacing = 0.9f;
};

// A buying zone: paying its cost in switches its building on.
struct ZoneConfig {
  std::string name;
  glm::vec3 position{0.0f};
  int cost = 100;
};

struct BusStopConfig {
  std::string name = "BusStop";
  glm::vec3 position{0.0f};  // on the road, where buses halt
  glm::vec3 queueOffset{3.0f, 0, -3.0f};
  glm::vec3 shelterOffset{1.9f, 0, 1.5f};
  glm::vec3 stationOffset{5.0f, 0, -5.0f};
  QueueConfig queue;
  int spawnCustomersCount = 2;
  int maxBusesCount = 4;
  UpgradeCost queueUpgrade, busesUpgrade;
  ZoneConfig zone;
};

struct BusRoadConfig {
  float x = 0;  // the road runs along z at this x
  float spawnZ = -34, exitZ = 34;
  float busSpeed = 8;
};

struct TicketBuildingConfig {
  std::string name = "TicketWindows";
  glm::vec3 position{0.0f};
  int windows = 3;
  glm::vec3 takingQueueOffset{-5.6f, 0, -2.2f};
  glm::vec3 givingQueueOffset{5.6f, 0, -2.2f};
  glm::vec3 stationOffset{-2.6f, 0, -5.0f};
  QueueConfig takingQueue, givingQueue;
  float interactDuration = 2.0f;
  UpgradeCost queueUpgrade, windowsUpgrade;
  ZoneConfig zone;
};

enum class RideKind { Spinner, SwingBoat, Track };

struct RideConfig {
  std::string name;
  RideKind kind = RideKind::Spinner;
  glm::vec3 position{0.0f};
  glm::vec3 queueOffset{-4.5f, 0, -2.0f};
  glm::vec3 pileOffset{4.2f, 0, -3.0f};
  glm::vec3 stationOffset{-2.6f, 0, -4.6f};
  glm::vec3 exitOffset{3.6f, 0, 0.5f};
  QueueConfig queue{{6, 4, 4}, 0.9f};
  // The motion, where the file sets it (else the ride's own): turns of a spinner; swings of a
  // boat and their angle; laps of a track ride.
  std::optional<int> turns, loops, swingAngle;
  float cycleDuration = 5.0f;
  int maxDurationUpgrade = 5;
  float durationMultiplierPerUpgrade = 0.15f;
  UpgradeCost queueUpgrade, durationUpgrade;
  ZoneConfig zone;
};

enum class GateKind { ObjectLocked, BusStopNotMax, TutorialNotComplete };

// Keeps `target` (a zone or a building) switched off until its condition holds.
struct GateConfig {
  GateKind kind = GateKind::ObjectLocked;
  std::string target;
  std::string zone;     // ObjectLocked: the zone that must be bought
  std::string busStop;  // BusStopNotMax: the stop whose upgrades must be at their top
};

struct ZoomZoneConfig {
  glm::vec3 position{0.0f};
  float radius = 8.0f;
};

// A straight fence of the tutorial's area, from one end to the other.
struct FenceConfig {
  glm::vec3 from{0.0f}, to{0.0f};
};

struct TutorialConfig {
  glm::vec3 spawnPoint{0.0f};
  std::string pileName = "TutorialMoneyPile";
  glm::vec3 pilePosition{0.0f};
  std::vector<FenceConfig> borders;
  std::string firstRide;  // bought inside the tutorial
  std::string nextZone;   // shown at its end
};

// The hedged park: a rectangle with a gate for the road in the north and south hedges.
struct GroundsConfig {
  float west = -18, east = 18, south = -18, north = 18;
  float gateX = 0, gateHalfWidth = 1.5f;
  glm::vec3 plazaPosition{0.0f};
  glm::vec3 plazaSize{10, 0.04f, 10};
  bool backdrop = false;  // trees and hills beyond the hedges
};

struct Level {
  std::string name;
  GroundsConfig grounds;
  std::vector<glm::vec3> exitPoints;
  BusRoadConfig busRoad;
  BusStopConfig busStop;
  TicketBuildingConfig ticketBuilding;
  std::vector<RideConfig> rides;
  std::vector<GateConfig> gates;
  std::vector<ZoomZoneConfig> zoomZones;
  TutorialConfig tutorial;

  const RideConfig* FindRide(const std::string& name) const;
};

// The level in `text`, or nullopt with `error` saying where ("#/rides/2/kind") and what.
std::optional<Level> ParseLevel(const std::string& text, std::string& error);
// The same for a file; `error` is one line naming the file.
std::optional<Level> ReadLevel(const std::filesystem::path& file, std::string& error);

// The shipped level of this name: <assets>/levels/<name>.json.
std::filesystem::path LevelPath(const std::filesystem::path& assetsDir, const std::string& name);
inline constexpr const char* kDefaultLevelName = "park";
// The level a replay without a level field was recorded on.
inline constexpr const char* kLegacyReplayLevelName = "slice";

}  // namespace app
