#pragma once
// The park's first play: the tutorial and what only it uses (its money pile, the borders of
// its area, the world pointer with its text), and the buying zones of the bus stop and the
// ticket building it has the player buy. The tutorial's 1000 pays those two zones and the
// first ride's together.

#include "app/ride_zones.h"

namespace park {
class BusSpawner;
class BusStop;
class TicketWindowsController;
class Tutorial;
}  // namespace park

namespace app {

struct TutorialParts {
  park::BusStop* busStop = nullptr;
  park::BusSpawner* busSpawner = nullptr;
  park::TicketWindowsController* ticketWindows = nullptr;
  ParkRides rides;
  park::BuyingZone* busStopZone = nullptr;
  park::BuyingZone* ticketWindowsZone = nullptr;
  park::Tutorial* tutorial = nullptr;
};

// Builds the tutorial and the bus stop's and ticket building's zones into `parts`.
void BuildTutorial(ph::Scene& scene, ui::UIManager& ui, const Level& level, TutorialParts& parts);

}  // namespace app
