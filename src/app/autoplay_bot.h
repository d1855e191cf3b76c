#pragma once
// AutoplayBot: plays the park as a person would, through the joystick axes alone (the input a
// replay carries, so a recorded autoplay session replays to the same save). Each frame, at the
// start of the input phase, it looks at the park through the hub and its buildings and steers
// the player towards its current goal:
//   - while the tutorial runs, whatever its edge arrow points at;
//   - afterwards, in this order: hand over the crowd or the carried stack, buy the cheapest
//     zone it can pay in full, take a rich pile, carry ticket holders to the ride that earns
//     most for the round trip (app/autoplay_rides.h),
//     buy an upgrade that leaves enough for the next zone (none of a ride it brought nobody
//     to): what relieves the bottleneck of the flow meter first, else the cheapest (pressing the
//     station's panel button with the pointer, which a replay carries too), lead waiting bus
//     passengers to the ticket windows, take any money left on a pile.
// It stands still in a goal's zone until its transfer is done (or a timeout), and walks round
// what it bumps into. Each decision is one log line ("autoplay: 12.3s go to pile ..."); at the
// end, one line counts the ticket holders it brought to each ride it found bought.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace ph {
class Node;
}

namespace park {
class Attraction;
class BusStop;
class BuyingZone;
class CustomerQueue;
class IPlayer;
class FlowMeter;
class InteractableZone;
class LevelManager;
class MoneyKeeper;
class TicketWindowsController;
class UpgradeInfo;
class UpgradeMan;
}  // namespace park

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(ph::Engine& engine);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

 private:
  enum class Kind {
    None,
    Tutorial,
    Pile,
    Buy,
    Upgrade,
    TakeCrowd,
    GiveCrowd,
    TakeStack,
    GiveStack,
    Wait
  };
  struct Goal {
    Kind kind = Kind::None;
    ph::Ref<park::InteractableZone> zone;
    ph::Ref<ph::Node> node;                // where to stand: the zone's trigger, or a plain point
    glm::vec3 point{0.0f};                 // used when there is no node
    double since = 0;                      // when it was chosen
    double arrivedAt = -1;                 // when the player first stood in it; -1 while walking
    park::UpgradeInfo* upgrade = nullptr;  // the upgrade to buy at a station
    double pressedAt = -1;                 // when its button was pressed
    bool steppedOut = false;               // a queue that stopped moving was left and entered again
    bool failed = false;                   // ... and still did not move
  };

  void Step();
  void FollowTutorial(park::LevelManager& hub, double now);
  void Decide(park::LevelManager& hub, double now);
  // A goal ended by its timeout, or a queue that took or gave nothing, is shunned a while.
  void GiveUpIfStale(park::LevelManager& hub, double now);
  bool Done(park::LevelManager& hub, double now);
  void StepOut(double now, const glm::vec3& from, const std::string& why);
  void Choose(Kind kind, park::InteractableZone* zone, double now, const std::string& what);
  void Steer(park::LevelManager& hub, double now);
  // At a station: a tap on the panel's button of the chosen upgrade, once the panel takes it.
  void PressUpgrade(double now);
  void SetAxes(glm::vec2 axes);
  // A log line whenever the flow meter names another bottleneck (or none).
  void NoteBottleneck(double now);
  // The scene's flow meter, looked up until found (again once its scene is gone): a search of
  // the whole scene every frame cost the bot more than the park's own simulation.
  const park::FlowMeter* Meter();
  void Log(double now, const std::string& text) const;
  // The ride to bring `held` ticket holders to; null when no bought ride's queue has room.
  park::Attraction* BestRide(park::IPlayer& player,
                             const std::vector<park::CustomerQueue*>& ticketGiving,
                             const std::function<bool(const park::InteractableZone*)>& shunned,
                             int held);
  // Ticket holders that left the stack in a ride's queue, by ride, in the order first seen.
  void CountBrought(park::IPlayer& player);
  int& Brought(const std::string& ride);
  // A ride's queue or speed is worth nothing while nobody is brought to it.
  bool OfUnfedRide(const park::UpgradeInfo* upgrade);

  ph::Engine& _engine;
  ph::Engine::HookId _hook = 0;
  Goal _goal;
  // Zones given up on (unreachable, or taking nothing), left alone until the time beside them.
  std::vector<std::pair<ph::Ref<park::InteractableZone>, double>> _shunned;
  bool Shunned(const park::InteractableZone* zone, double now) const;
  // What the player holds (crowd + stack) when last seen, and when it last changed.
  int _lastHeld = -1;
  double _heldChangedAt = 0;
  bool _tutorialWasComplete = false;
  bool _tutorialSeen = false;
  // Getting unstuck: where the player was at the last check, and a sidestep under way.
  glm::vec3 _lastCheckPos{0.0f};
  double _lastCheckAt = 0;
  double _detourUntil = -1;
  glm::vec2 _detour{0.0f};
  int _detourSide = 1;
  int _detoursThisSide = 0;  // sidesteps in a row along one side of whatever is in the way
  // A point to walk to first, when a building stands between us and the goal.
  std::optional<glm::vec3> _waypoint;
  double _routeCheckAt = 0;
  // Walking out of a pile's zone and back in, to take what arrived while standing on it.
  double _stepOutUntil = -1;
  glm::vec2 _stepOutDir{0, -1};
  // A pointer press waiting for its release in the next frame.
  bool _pointerDown = false;
  int _bottleneck = -1;
  ph::Ref<park::FlowMeter> _meter;
  // The park's buildings and zones, found once rather than at every decision.
  SceneList<park::BusStop> _busStops;
  SceneList<park::TicketWindowsController> _ticketBuildings;
  SceneList<park::MoneyKeeper> _piles;
  SceneList<park::Attraction> _rides;
  SceneList<park::BuyingZone> _buyingZones;
  SceneList<park::UpgradeMan> _stations;
  SceneList<park::InteractableZone> _zones;
  glm::vec2 _pointerAt{0.0f};
  int _lastStack = 0;
  std::vector<std::pair<std::string, int>> _brought;
};

}  // namespace app
