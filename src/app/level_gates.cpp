/*
 * Turns the level's gate entries into components on the nodes they hold off. BuildGates gathers
 * tables from name to object out of the parts built so far, then walks the gates, looks up each
 * target and adds to its node the component for the gate's kind, handing it the object whose state
 * it waits on. Zones, buildings and the tutorial therefore have to exist before it runs.
 */
#include "app/level_gates.h"

#include <map>
#include <string>

#include "app/level.h"
#include "park/attraction.h"
#include "park/bus_stop.h"
#include "park/buying_zone.h"
#include "park/gates.h"
#include "park/ticket_windows_controller.h"
#include "park/tutorial.h"
#include "platform/core/node.h"

namespace app {

void BuildGates(ph::Scene&, const Level& level, const TutorialParts& parts) {
  // A copy, so the zones of the bus stop and the ticket windows can join the rides' zones while
  // parts stays as it was.
  std::map<std::string, park::BuyingZone*> zones = parts.rides.zones;
  if (parts.busStopZone) zones[level.busStop.zone.name] = parts.busStopZone;
  if (parts.ticketWindowsZone) zones[level.ticketBuilding.zone.name] = parts.ticketWindowsZone;
  std::map<std::string, ph::Node*> targets;
  // Zones and buildings share this table, so it relies on no two of them having one name: a later
  // entry would replace an earlier one.
  for (const auto& [name, zone] : zones) targets[name] = &zone->GetNode();
  for (const auto& [name, ride] : parts.rides.rides) targets[name] = &ride->GetNode();
  if (parts.busStop) targets[level.busStop.name] = &parts.busStop->GetNode();
  if (parts.ticketWindows) targets[level.ticketBuilding.name] = &parts.ticketWindows->GetNode();

  // The level's check has made sure every name is there.
  for (const GateConfig& gate : level.gates) {
    auto target = targets.find(gate.target);
    // A target that was not built is passed over, and the gates after it are still set up.
    if (target == targets.end()) continue;
    ph::Node& node = *target->second;
    switch (gate.kind) {
      case GateKind::ObjectLocked:
        if (auto zone = zones.find(gate.zone); zone != zones.end())
          node.AddComponent<park::DisableWhileObjectLocked>().otherObject =
              ph::Ref<park::BuyingZone>(zone->second);
        break;
      case GateKind::BusStopNotMax:
        if (parts.busStop)
          node.AddComponent<park::DisableWhileBusStopIsNotMax>().SetBusStop(
              ph::Ref<park::BusStop>(parts.busStop));
        break;
      case GateKind::TutorialNotComplete:
        if (parts.tutorial)
          node.AddComponent<park::DisableWhileTutorialNotComplete>().SetTutorial(
              ph::Ref<park::ITutorial>(parts.tutorial));
        break;
    }
  }
}

}  // namespace app
