/*
 * Turns level JSON into a Level in two stages. The text or file first goes through the schema
 * check; FromDocument then copies the document onto a default Level, and Check looks for faults
 * across its fields, such as repeated names and references to nothing. A fault at either stage
 * yields no level and a message for the caller. The reading helpers do no validation themselves,
 * so they must run on a document that has passed the schema.
 */
#include "app/level.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "framework/json/schemas.h"
#include "platform/json/strict_json.h"

namespace app {

namespace {

using rapidjson::Value;

// A level file is a few kilobytes; a megabyte is room for a very large park.
constexpr size_t kMaxLevelBytes = 1u << 20;

// Readers of a document the schema has passed: types and ranges hold; members may be absent.
glm::vec3 Point(const Value& v) {
  // Indexes three elements without looking at the array's length, which the schema has to
  // guarantee.
  return {static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble()),
          static_cast<float>(v[2].GetDouble())};
}

// In this family of overloads an absent member leaves `out` untouched, so the defaults in the
// config structs are what a level gets when it omits a value.
void Read(const Value& o, const char* key, glm::vec3& out) {
  if (o.HasMember(key)) out = Point(o[key]);
}
void Read(const Value& o, const char* key, float& out) {
  if (o.HasMember(key)) out = static_cast<float>(o[key].GetDouble());
}
void Read(const Value& o, const char* key, int& out) {
  if (o.HasMember(key)) out = o[key].GetInt();
}
void Read(const Value& o, const char* key, std::optional<int>& out) {
  if (o.HasMember(key)) out = o[key].GetInt();
}
void Read(const Value& o, const char* key, bool& out) {
  if (o.HasMember(key)) out = o[key].GetBool();
}
void Read(const Value& o, const char* key, std::string& out) {
  if (o.HasMember(key)) out = o[key].GetString();
}
// The upgrade may be absent as a whole, but once present both of its prices are read
// unconditionally.
void Read(const Value& o, const char* key, UpgradeCost& out) {
  if (!o.HasMember(key)) return;
  out.baseCost = o[key]["baseCost"].GetInt();
  out.extraCostPerLevel = o[key]["extraCostPerLevel"].GetInt();
}
void Read(const Value& o, const char* key, QueueConfig& out) {
  if (!o.HasMember(key)) return;
  const Value& q = o[key];
  // The file's list replaces the default one; without the clear its entries would be appended to
  // the defaults.
  out.slotsPerLevel.clear();
  for (const Value& n : q["slotsPerLevel"].GetArray()) out.slotsPerLevel.push_back(n.GetInt());
  Read(q, "spacing", out.spacing);
}
ZoneConfig Zone(const Value& z) {
  return {z["name"].GetString(), Point(z["position"]), z["cost"].GetInt()};
}
// Each element of the array `key`, where the object has it, read by `read` onto `out`.
template <class T, class ReadOne>
void ReadEach(const Value& o, const char* key, std::vector<T>& out, ReadOne read) {
  // Appends without clearing, unlike the queue's slot list, so anything `out` already holds stays
  // in front.
  if (!o.HasMember(key)) return;
  for (const Value& v : o[key].GetArray()) out.push_back(read(v));
}
// What every building has: its name and place, where its worker stands, the price of a longer
// queue and the zone that buys it.
template <class Building>
void ReadBuilding(const Value& o, Building& building) {
  Read(o, "name", building.name);
  Read(o, "position", building.position);
  Read(o, "stationOffset", building.stationOffset);
  Read(o, "queueUpgrade", building.queueUpgrade);
  // The zone is read without a presence check, so each building in the document needs one with a
  // name, position and cost.
  building.zone = Zone(o["zone"]);
}

// Any string other than the two tested becomes a Spinner. A kind newly allowed by the schema needs
// its own line here, or it would silently load as a Spinner.
RideKind KindOfRide(std::string_view kind) {
  if (kind == "swingBoat") return RideKind::SwingBoat;
  if (kind == "track") return RideKind::Track;
  return RideKind::Spinner;
}

// Falls back to ObjectLocked in the same way, and Check then demands a valid zone of such a gate.
GateKind KindOfGate(std::string_view kind) {
  if (kind == "DisableWhileBusStopIsNotMax") return GateKind::BusStopNotMax;
  if (kind == "DisableWhileTutorialNotComplete") return GateKind::TutorialNotComplete;
  return GateKind::ObjectLocked;
}

// Sections fetched with doc["..."] must exist, since rapidjson's operator[] asserts on a missing
// member; optional ones go through Read or ReadEach, which test first.
Level FromDocument(const rapidjson::Document& doc) {
  Level level;
  level.name = doc["name"].GetString();

  const Value& g = doc["grounds"];
  GroundsConfig& grounds = level.grounds;
  Read(g, "west", grounds.west);
  Read(g, "east", grounds.east);
  Read(g, "south", grounds.south);
  Read(g, "north", grounds.north);
  Read(g, "gateX", grounds.gateX);
  Read(g, "gateHalfWidth", grounds.gateHalfWidth);
  Read(g, "plazaPosition", grounds.plazaPosition);
  Read(g, "plazaSize", grounds.plazaSize);
  Read(g, "backdrop", grounds.backdrop);

  ReadEach(doc, "exitPoints", level.exitPoints, Point);

  const Value& road = doc["busRoad"];
  Read(road, "x", level.busRoad.x);
  Read(road, "spawnZ", level.busRoad.spawnZ);
  Read(road, "exitZ", level.busRoad.exitZ);
  Read(road, "busSpeed", level.busRoad.busSpeed);

  const Value& s = doc["busStop"];
  BusStopConfig& stop = level.busStop;
  ReadBuilding(s, stop);
  Read(s, "queueOffset", stop.queueOffset);
  Read(s, "shelterOffset", stop.shelterOffset);
  Read(s, "queue", stop.queue);
  Read(s, "spawnCustomersCount", stop.spawnCustomersCount);
  Read(s, "maxBusesCount", stop.maxBusesCount);
  Read(s, "busesUpgrade", stop.busesUpgrade);

  const Value& t = doc["ticketBuilding"];
  TicketBuildingConfig& tickets = level.ticketBuilding;
  ReadBuilding(t, tickets);
  Read(t, "windows", tickets.windows);
  Read(t, "takingQueueOffset", tickets.takingQueueOffset);
  Read(t, "givingQueueOffset", tickets.givingQueueOffset);
  Read(t, "takingQueue", tickets.takingQueue);
  Read(t, "givingQueue", tickets.givingQueue);
  Read(t, "interactDuration", tickets.interactDuration);
  Read(t, "windowsUpgrade", tickets.windowsUpgrade);

  for (const Value& r : doc["rides"].GetArray()) {
    RideConfig ride;
    ReadBuilding(r, ride);
    ride.kind = KindOfRide(r["kind"].GetString());
    Read(r, "queueOffset", ride.queueOffset);
    Read(r, "pileOffset", ride.pileOffset);
    Read(r, "exitOffset", ride.exitOffset);
    Read(r, "queue", ride.queue);
    Read(r, "turns", ride.turns);
    Read(r, "loops", ride.loops);
    Read(r, "swingAngle", ride.swingAngle);
    Read(r, "cycleDuration", ride.cycleDuration);
    Read(r, "maxDurationUpgrade", ride.maxDurationUpgrade);
    Read(r, "durationMultiplierPerUpgrade", ride.durationMultiplierPerUpgrade);
    Read(r, "durationUpgrade", ride.durationUpgrade);
    level.rides.push_back(std::move(ride));
  }

  ReadEach(doc, "gates", level.gates, [](const Value& v) {
    GateConfig gate;
    gate.kind = KindOfGate(v["kind"].GetString());
    Read(v, "target", gate.target);
    Read(v, "zone", gate.zone);
    Read(v, "busStop", gate.busStop);
    return gate;
  });
  ReadEach(doc, "zoomZones", level.zoomZones, [](const Value& v) {
    ZoomZoneConfig zoom;
    Read(v, "position", zoom.position);
    Read(v, "radius", zoom.radius);
    return zoom;
  });

  const Value& tu = doc["tutorial"];
  TutorialConfig& tutorial = level.tutorial;
  Read(tu, "spawnPoint", tutorial.spawnPoint);
  tutorial.pileName = tu["pile"]["name"].GetString();
  tutorial.pilePosition = Point(tu["pile"]["position"]);
  ReadEach(tu, "borders", tutorial.borders, [](const Value& b) {
    return FenceConfig{Point(b["from"]), Point(b["to"])};
  });
  Read(tu, "firstRide", tutorial.firstRide);
  Read(tu, "nextZone", tutorial.nextZone);
  return level;
}

// What the schema cannot say: names are unique (stored keys hang on them), references name
// something the level holds, the grounds enclose something. The first fault found, or "".
std::string Check(const Level& level) {
  // Every name that keys stored values or that a reference may name, with where it stands.
  std::map<std::string, std::string> names;
  std::map<std::string, std::string> zones;
  std::string fault;
  // Records a name with its place in the document. The first fault sticks: later calls return at
  // once, so the message points at the earliest clash in the order of the calls below.
  auto add = [&](const std::string& name, const std::string& at) {
    if (!fault.empty()) return;
    // emplace leaves an existing entry alone, so on a clash `it->second` is the place that took
    // the name first.
    auto [it, fresh] = names.emplace(name, at);
    if (!fresh)
      fault = fmt::format(
          "{}: \"{}\" is already the name of {} (stored progress is kept under "
          "names, so each must be its own)",
          at, ph::json::Excerpt(name), it->second);
  };
  // A zone's name goes into both maps: `names` for uniqueness across all kinds of object, `zones`
  // so that references can be tested against zones alone.
  auto addZone = [&](const ZoneConfig& zone, const std::string& at) {
    add(zone.name, at + "/zone/name");
    zones.emplace(zone.name, at + "/zone");
  };
  add(level.busStop.name, "#/busStop/name");
  addZone(level.busStop.zone, "#/busStop");
  add(level.ticketBuilding.name, "#/ticketBuilding/name");
  addZone(level.ticketBuilding.zone, "#/ticketBuilding");
  for (size_t i = 0; i < level.rides.size(); ++i) {
    const std::string at = fmt::format("#/rides/{}", i);
    // A ride called "Boat" claims both "Boat" and "BoatPile", so a second ride called "BoatPile"
    // is refused.
    add(level.rides[i].name, at + "/name");
    // The ride's pile keeps its money under this name.
    add(level.rides[i].name + "Pile", at + "/name");
    addZone(level.rides[i].zone, at);
  }
  add(level.tutorial.pileName, "#/tutorial/pile/name");
  // Reference checks wait until the names are known to be unique, so a name that is found means
  // one object.
  if (!fault.empty()) return fault;

  // What a gate may switch: a building or a buying zone.
  std::set<std::string> targets{level.busStop.name, level.ticketBuilding.name};
  for (const RideConfig& ride : level.rides) targets.insert(ride.name);
  for (const auto& [zone, at] : zones) targets.insert(zone);
  auto missing = [](const std::string& at, const std::string& name, const char* what) {
    return fmt::format("{}: there is no {} \"{}\" in this level", at, what,
                       ph::json::Excerpt(name));
  };
  for (size_t i = 0; i < level.gates.size(); ++i) {
    const GateConfig& gate = level.gates[i];
    const std::string at = fmt::format("#/gates/{}", i);
    // The target is checked for each gate, whatever its kind; `zone` and `busStop` just for the
    // kind that uses them, so a leftover value on another kind is ignored.
    if (!targets.count(gate.target))
      return missing(at + "/target", gate.target, "building or buying zone");
    if (gate.kind == GateKind::ObjectLocked && !zones.count(gate.zone))
      return missing(at + "/zone", gate.zone, "buying zone");
    // The target may itself be a zone, which is how a gate could come to name the same zone twice.
    if (gate.kind == GateKind::ObjectLocked && gate.zone == gate.target)
      return fmt::format("{}/zone: a zone cannot wait for itself", at);
    if (gate.kind == GateKind::BusStopNotMax && gate.busStop != level.busStop.name)
      return missing(at + "/busStop", gate.busStop, "bus stop");
  }
  // The first ride is mandatory, as an empty name matches no ride unless one is itself unnamed,
  // whereas an empty `nextZone` means there is none and passes.
  if (!level.FindRide(level.tutorial.firstRide))
    return missing("#/tutorial/firstRide", level.tutorial.firstRide, "ride");
  if (!level.tutorial.nextZone.empty() && !zones.count(level.tutorial.nextZone))
    return missing("#/tutorial/nextZone", level.tutorial.nextZone, "buying zone");
  const GroundsConfig& g = level.grounds;
  // Equal bounds fail too, since they enclose no ground.
  if (g.west >= g.east) return "#/grounds/east: must lie east of \"west\"";
  if (g.south >= g.north) return "#/grounds/north: must lie north of \"south\"";
  // Both edges of the gate must lie strictly inside: with east at 10, a gate at 7 with half width
  // 3 reaches 10 and is refused.
  if (g.gateX - g.gateHalfWidth <= g.west || g.gateX + g.gateHalfWidth >= g.east)
    return "#/grounds/gateX: the gate must lie between \"west\" and \"east\"";
  return "";
}

std::optional<Level> FromChecked(const std::optional<rapidjson::Document>& doc,
                                 const ph::json::Fault& fault, std::string& error) {
  return basalt::FromCheckedDocument<Level>(
      doc, fault, error,
      [](const rapidjson::Document& d, std::string& why) -> std::optional<Level> {
        // Runs on a parsed document. The reason from Check goes out through `why`, and an empty
        // string there is what marks the level as good.
        Level level = FromDocument(d);
        why = Check(level);
        if (why.empty()) return level;
        return std::nullopt;
      });
}

}  // namespace

// Compares names exactly and returns a pointer into `rides`, or null when none matches. The
// pointer lasts only as long as the level and its unmodified vector.
const RideConfig* Level::FindRide(const std::string& name) const {
  for (const RideConfig& ride : rides)
    if (ride.name == name) return &ride;
  return nullptr;
}

std::optional<Level> ParseLevel(const std::string& text, std::string& error) {
  ph::json::Fault fault;
  return FromChecked(basalt::ParseChecked(text, "Level", fault), fault, error);
}

std::optional<Level> ReadLevel(const std::filesystem::path& file, std::string& error) {
  ph::json::Fault fault;
  std::string why;
  // The reason is collected in `why` so that the message can be prefixed with the file's path; on
  // success `error` is left as it was.
  auto level =
      FromChecked(basalt::ReadCheckedFile(file, "Level", kMaxLevelBytes, fault), fault, why);
  if (!level) error = fmt::format("Level file '{}': {}", file.string(), why);
  return level;
}

// Just composes the path, without looking at the disk: "park" gives levels/park.json under the
// assets folder.
std::filesystem::path LevelPath(const std::filesystem::path& assetsDir, const std::string& name) {
  return assetsDir / "levels" / (name + ".json");
}

}  // namespace app
