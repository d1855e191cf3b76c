/*
 * Plays the park unattended: a hook in the input phase runs Step once a frame, which keeps one
 * goal and turns it into joystick axes and, for upgrades, a pointer press. During the tutorial the
 * goal follows the arrow; afterwards Done decides when a goal is over, GiveUpIfStale may bar its
 * zone for a while, and Decide picks the next. Steer walks there and stamps the arrival time,
 * which Done and PressUpgrade wait for. Taking and giving are left to the zones: the bot only
 * stands in them and watches the counts change.
 */
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/autoplay_rides.h"
#include "app/autoplay_route.h"
#include "framework/data/data_manager.h"
#include "framework/data/prefs_backend.h"
#include "park/attraction.h"
#include "park/bus_stop.h"
#include "park/buying_zone.h"
#include "park/crowd.h"
#include "park/customer_queue.h"
#include "park/flow_meter.h"
#include "park/i_player.h"
#include "park/inventory.h"
#include "park/level_manager.h"
#include "park/money_keeper.h"
#include "park/ticket_windows_controller.h"
#include "park/upgrade_info.h"
#include "park/upgrade_man.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/input/joystick_axes.h"
#include "platform/input/pointer_state.h"
#include "platform/ui/rect_transform.h"
#include "ui/arrow_indicator.h"
#include "ui/button_upgrade.h"
#include "ui/ui_manager.h"
#include "ui/upgrade_panel.h"

namespace app {

namespace {

// Close enough to a goal's middle to be well inside its zone.
constexpr float kArriveRadius = 0.35f;
// Longest time spent on one goal, walking and standing.
constexpr double kGoalTimeout = 30.0;
// Standing this long in a queue with nothing moving ends the visit.
constexpr double kQueueIdle = 1.5;
// A pile is worth the walk from this amount (less only when there is nothing else to do).
constexpr int kRichPile = 100;
// Directions are snapped to this many steps round the circle, as a thumb holds a stick
// steady; the recording stays short.
constexpr float kDirectionSteps = 64.0f;
// Moved less than this in a check interval while walking: stuck on something.
constexpr float kStuckDistance = 0.3f;
// Seconds for which Decide passes over a zone that was given up.
constexpr double kShunTime = 20.0;
constexpr double kStuckCheck = 0.75, kDetourTime = 0.8, kStepOutTime = 1.2;
// Each further detour on a side lasts one kDetourTime longer: 0.8, 1.6, 2.4, then 3.2 s. The fifth
// changes side and starts again at 0.8 s.
constexpr int kDetoursPerSide = 4;
// How often the way ahead is looked at, and how near a waypoint counts as reached.
constexpr double kRouteCheck = 0.25;
constexpr float kWaypointReached = 0.6f;

// Drops the height: world x and z become x and y, the same pair that SetAxes hands to the
// joystick. Distances measured on it are along the ground.
glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

// The fallback serves goals without a node, such as waiting, which carry only a point.
glm::vec3 Where(ph::Node* node, const glm::vec3& fallback) {
  return node ? node->Position() : fallback;
}

glm::vec3 ZonePoint(park::InteractableZone& zone) {
  ph::Node* at = zone.TriggerNode() ? zone.TriggerNode() : &zone.GetNode();
  return at->Position();
}

// A straight line over the ground; what stands between is ignored.
float DistanceTo(park::IPlayer& player, park::InteractableZone& zone) {
  return glm::length(Flat(ZonePoint(zone) - player.GetNode().Position()));
}

int Earned() {
  return basalt::PrefsBackend::Get().GetInt(park::MoneyKeeper::kMoneyEarnedKey, 0);
}

// Of the queues given, the one with the most room for its size (nearest among equals), or null
// when all are full.
park::CustomerQueue* RoomiestQueue(
    park::IPlayer& player, const std::vector<park::CustomerQueue*>& queues,
    const std::function<bool(const park::InteractableZone*)>& shunned) {
  park::CustomerQueue* best = nullptr;
  float bestFill = 2, bestDistance = 0;
  // Fill is a share, not a head count: a queue with 6 of 20 (0.3) beats one with 2 of 4 (0.5).
  // Shares closer than 1e-4, such as 1 of 3 and 2 of 6, count as equal, and the shorter walk
  // decides.
  for (park::CustomerQueue* q : queues) {
    if (!q || !q->IsActiveAndEnabled() || q->IsFull() || shunned(q)) continue;
    // The lower bound of 1 keeps a queue without points from dividing by zero.
    const float fill = static_cast<float>(q->CustomersCount()) /
                       static_cast<float>(std::max(q->MaxPointsCount(), 1));
    const float d = DistanceTo(player, *q);
    if (!best || fill < bestFill - 1e-4f ||
        (std::abs(fill - bestFill) < 1e-4f && d < bestDistance)) {
      best = q;
      bestFill = fill;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

AutoplayBot::AutoplayBot(ph::Engine& engine)
    : _engine(engine),
      _busStops(engine),
      _ticketBuildings(engine),
      _piles(engine),
      _rides(engine),
      _buyingZones(engine),
      _stations(engine),
      _zones(engine) {
  _engine.System<ph::JoystickAxes>().SetOverride(0, 0);
  // The hook captures this object, so the bot has to stay at its address until the destructor
  // removes the hook.
  _hook = _engine.AddHook(ph::FramePhase::Input, [this] { Step(); });
  ph::log::Info("autoplay: on");
}

// The hook goes first, so that no later Step can set the override again once it is cleared.
AutoplayBot::~AutoplayBot() {
  _engine.RemoveHook(_hook);
  if (auto* axes = _engine.FindSystem<ph::JoystickAxes>()) axes->ClearOverride();
  if (_brought.empty()) return;
  std::string counts;
  for (const auto& [ride, n] : _brought)
    counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", ride, n);
  ph::log::Info("autoplay: ticket holders brought to each ride: " + counts);
}

// Compares the stack with last frame's: a drop from 7 to 4 while the goal is GiveStack adds 3 to
// the ride whose queue is the goal. Step calls it before the goal can change, so the last handover
// still goes to the right ride.
void AutoplayBot::CountBrought(park::IPlayer& player) {
  const int stack = player.Inventory() ? player.Inventory()->Count() : 0;
  const int handed = _lastStack - stack;
  // Stored before the early return, so that a drop during another kind of goal is not charged to a
  // ride later.
  _lastStack = stack;
  if (_goal.kind != Kind::GiveStack || handed <= 0) return;
  for (park::Attraction* ride : _rides.Live()) {
    if (ride->Queue() != _goal.zone.Get()) continue;
    Brought(ride->GetNode().Name()) += handed;
    return;
  }
}

// Keeps Decide from spending on a ride that nobody has been brought to yet. Upgrades are matched
// by address; one that belongs to no live ride gives false.
bool AutoplayBot::OfUnfedRide(const park::UpgradeInfo* upgrade) {
  for (park::Attraction* ride : _rides.Live()) {
    if (upgrade != &ride->QueueUpgrade() && upgrade != &ride->DurationUpgrade()) continue;
    return Brought(ride->GetNode().Name()) == 0;
  }
  return false;
}

// Finds the ride's count or adds it at 0, so even a mere look creates an entry. Use the reference
// at once, since a later call may grow the container.
int& AutoplayBot::Brought(const std::string& ride) {
  for (auto& [name, n] : _brought)
    if (name == ride) return n;
  return _brought.emplace_back(ride, 0).second;
}

// Describes each open ride as a RideOption and lets app::BestRide choose for the number of ticket
// holders held. Null when it picks none.
park::Attraction* AutoplayBot::BestRide(
    park::IPlayer& player, const std::vector<park::CustomerQueue*>& ticketGiving,
    const std::function<bool(const park::InteractableZone*)>& shunned, int held) {
  std::vector<park::Attraction*> rides;
  std::vector<RideOption> options;
  for (park::Attraction* ride : _rides.Live()) {
    park::CustomerQueue* q = ride->Queue();
    if (!q || !q->IsActiveAndEnabled()) continue;
    Brought(ride->GetNode().Name());  // bought: listed in the counts, at 0 until fed
    if (shunned(q)) continue;
    const glm::vec3 at = ZonePoint(*q);
    // Metres from this ride to the nearest open queue that gives out ticket holders, for the walk
    // back; stays 0 when none is open.
    float back = 0;
    bool first = true;
    for (park::CustomerQueue* giving : ticketGiving) {
      if (!giving || !giving->IsActiveAndEnabled()) continue;
      const float d = glm::length(Flat(ZonePoint(*giving) - at));
      if (first || d < back) back = d;
      first = false;
    }
    const int seats = ride->PlacesCount();
    // A round is reckoned as the ride itself, the lead before it and two boarding intervals per
    // seat, so 10 seats add 20 intervals.
    options.push_back({.room = q->MaxPointsCount() - q->CustomersCount(),
                       .waiting = q->CustomersCount(),
                       .seats = seats,
                       .rideSeconds = ride->ActiveCycleDuration() + park::Attraction::kReadyLead +
                                      2 * park::Attraction::kBoardInterval * seats,
                       .metresThere = DistanceTo(player, *q),
                       .metresBack = back,
                       .fare = park::Attraction::kRiderFare});
    // Grows in step with options, so the index that comes back names the same ride in both.
    rides.push_back(ride);
  }
  const int best = app::BestRide(options, held);
  return best < 0 ? nullptr : rides[static_cast<size_t>(best)];
}

void AutoplayBot::Log(double now, const std::string& text) const {
  ph::log::Info(fmt::format("autoplay: {:.1f}s {}", now, text));
}

void AutoplayBot::SetAxes(glm::vec2 axes) {
  // The result has length 1 however small the input, so the player walks at full tilt. One step is
  // 5.625 degrees: (10, 1) lies 1.02 steps from the x axis and snaps to step 1, about (0.995,
  // 0.098).
  if (glm::length(axes) > 1e-4f) {
    const float step = 2.0f * glm::pi<float>() / kDirectionSteps;
    const float angle = std::round(std::atan2(axes.y, axes.x) / step) * step;
    axes = {std::cos(angle), std::sin(angle)};
    // Exact zeros and ones where the snapped direction is an axis.
    axes = glm::round(axes * 4096.0f) / 4096.0f;
  } else {
    // Without this branch a request to stop would have angle 0 and walk along +x.
    axes = glm::vec2(0.0f);
  }
  _engine.System<ph::JoystickAxes>().SetOverride(axes.x, axes.y);
}

// The order matters: changes in what is held are noted under the old goal, then the goal is
// settled, then Steer may stamp the arrival that PressUpgrade needs.
void AutoplayBot::Step() {
  park::LevelManager* hub = park::LevelManager::Instance();
  // Everything below dereferences the player, so without one the stick is let go and the goal
  // forgotten.
  if (!hub || !hub->Player()) {
    SetAxes({0, 0});
    _goal = {};
    return;
  }
  const double now = _engine.GetClock().time;
  {
    park::IPlayer& player = *hub->Player();
    const int held = (player.Crowd() ? player.Crowd()->Count() : 0) +
                     (player.Inventory() ? player.Inventory()->Count() : 0);
    // Any change, up or down, restarts the idle clock that Done reads for queues.
    if (held != _lastHeld) {
      _lastHeld = held;
      _heldChangedAt = now;
    }
    CountBrought(player);
  }
  const bool complete = basalt::DataManager::Instance().DataContainer().TutorialComplete();
  // Logged only if this bot has seen the tutorial unfinished; a save that starts with it complete
  // stays silent.
  if (complete && !_tutorialWasComplete && _tutorialSeen)
    Log(now, fmt::format("tutorial complete, earned {} so far", Earned()));
  _tutorialWasComplete = complete;
  if (!complete) {
    _tutorialSeen = true;
    FollowTutorial(*hub, now);
  } else if (_goal.kind == Kind::None || _goal.kind == Kind::Tutorial ||
             (_stepOutUntil < 0 && Done(*hub, now))) {
    // Has to come before Decide, which overwrites the goal being judged.
    GiveUpIfStale(*hub, now);
    Decide(*hub, now);
  }
  Steer(*hub, now);
  PressUpgrade(now);
  NoteBottleneck(now);
}

// Presses the button once per goal, and only after arrival. Press and release fall in two
// successive calls, so the pointer is down for a frame in between.
void AutoplayBot::PressUpgrade(double now) {
  ph::PointerState& pointer = _engine.System<ph::PointerState>();
  if (_pointerDown) {
    pointer.Release(_pointerAt);
    _pointerDown = false;
    return;
  }
  if (_goal.kind != Kind::Upgrade || _goal.arrivedAt < 0 || _goal.pressedAt >= 0) return;
  auto* panel = _engine.FindComponent<ui::UpgradePanel>(true);
  if (!panel || !panel->IsInteractable()) return;
  for (ui::ButtonUpgrade* button : {panel->FirstButton(), panel->SecondButton()}) {
    // Matched by the upgrade the button shows now, so a panel with other upgrades gets no press.
    if (!button || button->CurrentUpgrade() != _goal.upgrade) continue;
    auto* rect = button->GetNode().GetComponent<ph::ui::RectTransform>();
    if (!rect) return;
    const auto r = rect->ScreenRect();
    _pointerAt = {r.x + r.width / 2, r.y + r.height / 2};
    pointer.Press(_pointerAt);
    _pointerDown = true;
    // Notes the press, not a purchase: Done leaves the station half a second later whatever came
    // of it.
    _goal.pressedAt = now;
    Log(now, fmt::format("press the upgrade {} ({})", _goal.upgrade->PrefsKey(),
                         _goal.upgrade->CurrentCost()));
    return;
  }
}

// Expired entries are ignored by their time, so they may stay in the list until GiveUpIfStale
// clears them.
bool AutoplayBot::Shunned(const park::InteractableZone* zone, double now) const {
  for (const auto& [z, until] : _shunned)
    if (z.Get() == zone && now < until) return true;
  return false;
}

// Bars the old goal's zone if the goal ran out of time or was marked failed; one that ended
// normally stays open to choose. A zone given up at 100 s can be chosen again from 120 s.
void AutoplayBot::GiveUpIfStale(park::LevelManager& hub, double now) {
  park::InteractableZone* zone = _goal.zone.Get();
  if (!zone) return;
  const bool timedOut = now - _goal.since > kGoalTimeout;
  if (!timedOut && !_goal.failed) return;
  std::erase_if(_shunned, [now](const auto& s) { return !s.first || now >= s.second; });
  _shunned.emplace_back(ph::Ref<park::InteractableZone>(zone), now + kShunTime);
  Log(now, fmt::format("give up on {} for {:.0f}s ({:.1f} m away)", zone->GetNode().Name(),
                       kShunTime, DistanceTo(*hub.Player(), *zone)));
}

// Keeps the goal while the arrow stays on the same node, and replaces it when the arrow moves. A
// missing UI or arrow is treated like an arrow without a target.
void AutoplayBot::FollowTutorial(park::LevelManager& hub, double now) {
  auto* ui = dynamic_cast<ui::UIManager*>(hub.UI());
  ui::ArrowIndicator* arrow = ui ? ui->ArrowIndicator() : nullptr;
  ph::Node* target = arrow ? arrow->IndicatorTarget() : nullptr;
  if (!target) {
    // Between steps (or before the first): wait where we are.
    if (_goal.kind != Kind::Wait) {
      _goal = {.kind = Kind::Wait, .since = now};
      _goal.point = hub.Player()->GetNode().Position();
    }
    return;
  }
  if (_goal.kind == Kind::Tutorial && _goal.node.Get() == target) return;
  // The arrow names a zone's node or its trigger: stand in the trigger.
  park::InteractableZone* zone = nullptr;
  // If no zone matches, the reference stays empty and Steer walks to the target node itself.
  for (park::InteractableZone* z : _zones.Live()) {
    if (&z->GetNode() == target || z->TriggerNode() == target) {
      zone = z;
      break;
    }
  }
  _goal = {.kind = Kind::Tutorial,
           .zone = ph::Ref<park::InteractableZone>(zone),
           .node = ph::Ref<ph::Node>(target),
           .since = now};
  // A step out left from the last goal would delay this one, so it is cancelled. The route check
  // is due at once, so Steer looks for a way round in this same frame.
  _stepOutUntil = -1;
  _waypoint.reset();
  _routeCheckAt = now;
  Log(now, fmt::format("follow the tutorial to {}", target->Name()));
}

// Replaces the whole goal, so arrival, press, step-out and failure marks start afresh.
// _stepOutUntil is left alone on purpose: a step out begun by Done still runs before the walk to
// the new zone.
void AutoplayBot::Choose(Kind kind, park::InteractableZone* zone, double now,
                         const std::string& what) {
  _goal = {.kind = kind, .zone = ph::Ref<park::InteractableZone>(zone), .since = now};
  _waypoint.reset();
  _routeCheckAt = now;
  Log(now, what);
}

// Looked up on demand and again whenever the reference is empty, so callers must expect null.
const park::FlowMeter* AutoplayBot::Meter() {
  if (!_meter) _meter = ph::Ref<park::FlowMeter>(_engine.FindComponent<park::FlowMeter>(true));
  return _meter.Get();
}

// Logs only changes. No meter and no bottleneck both count as -1.
void AutoplayBot::NoteBottleneck(double now) {
  const park::FlowMeter* meter = Meter();
  const int b = meter ? meter->Bottleneck() : -1;
  if (b == _bottleneck) return;
  _bottleneck = b;
  if (b < 0) {
    Log(now, "no bottleneck");
  } else {
    Log(now, fmt::format("bottleneck {} (held {:.0f}s of the last minute)",
                         meter->GetStation(b).name, meter->Figures(b).heldSeconds));
  }
}

// Only sets the direction and the end time; Steer does the walking. A step out in progress takes
// precedence over the goal there.
void AutoplayBot::StepOut(double now, const glm::vec3& from, const std::string& why) {
  // Towards the middle of the park, where nothing stands in the way.
  const glm::vec2 toMiddle = -Flat(from);
  // The middle is the world origin, so the way there is the negated position: from (6, 8) it is
  // (-0.6, -0.8). Within 1 m of it that direction means little, and a fixed one is used.
  _stepOutDir = glm::length(toMiddle) > 1.0f ? toMiddle / glm::length(toMiddle) : glm::vec2(0, -1);
  _stepOutUntil = now + kStepOutTime;
  Log(now, why);
}

// More than a query: it can start a step out and mark the goal as stepped out or failed. Step
// therefore does not call it while a step out is running.
bool AutoplayBot::Done(park::LevelManager& hub, double now) {
  if (now - _goal.since > kGoalTimeout) return true;
  park::InteractableZone* zone = _goal.zone.Get();
  // Tested before the zone, because a waiting goal has none and would otherwise end at once.
  if (_goal.kind == Kind::Wait) return now - _goal.since > 2.0;
  if (!zone || !zone->IsActiveAndEnabled()) return true;
  if (_goal.arrivedAt < 0) return false;
  const double stood = now - _goal.arrivedAt;
  // Idle counts from the later of arrival and the last change in what is held: arrived at 10 s,
  // last change at 12 s, idle after 13.5 s.
  const bool queueIdle = now - std::max(_heldChangedAt, _goal.arrivedAt) > kQueueIdle;
  park::IPlayer& player = *hub.Player();
  park::Crowd* crowd = player.Crowd();
  park::Inventory* stack = player.Inventory();
  auto* queue = dynamic_cast<park::CustomerQueue*>(zone);
  // A queue's transfer ends when the player has nothing to give or no room, and starts again
  // while he stays once he can go on (zones overlap: the spinner's queue lies in the ticket
  // holders'). A queue that stays idle anyway counts as stalled: walk out and back once.
  const bool transferOver = stood > 0.3 && queue && !queue->IsInteracting();
  // The first stall sends the player out and back and keeps the goal; the second marks it failed,
  // which makes GiveUpIfStale bar the zone. Having side effects, it stands last in the conditions
  // below, so it runs only when no normal ending applies.
  auto stalled = [&] {
    if (!queueIdle && !transferOver) return false;
    if (!_goal.steppedOut) {
      _goal.steppedOut = true;
      StepOut(now, zone->GetNode().Position(),
              fmt::format("step out of {} and back", zone->GetNode().Name()));
      return false;
    }
    _goal.failed = true;
    return true;
  };
  switch (_goal.kind) {
    // Decide gives this kind only to a MoneyKeeper, and the unchecked cast relies on that.
    case Kind::Pile:
      // Money that came while we stood on it is handed over on the next entry only.
      if (stood > 0.3 && zone && dynamic_cast<park::MoneyKeeper*>(zone)->Money() > 0 &&
          !_goal.steppedOut) {
        _goal.steppedOut = true;
        StepOut(now, zone->GetNode().Position(),
                fmt::format("step off {} and back", zone->GetNode().Name()));
        return false;
      }
      return stood > 0.3;
    // Ends on the purchase, on an empty wallet after half a second, or after 20 s. None of these
    // marks the goal as failed.
    case Kind::Buy: {
      auto* buy = dynamic_cast<park::BuyingZone*>(zone);
      return !buy || buy->ZonePurchased() || (hub.MoneyObserver().Money() <= 0 && stood > 0.5) ||
             stood > 20;
    }
    case Kind::Upgrade:
      // The panel opens on entering the station only: leave it either way.
      if ((_goal.pressedAt >= 0 && now - _goal.pressedAt > 0.5) || stood > 5) {
        // Failed only if the button was never pressed in 5 s, which bars the station for a while.
        // Returning true lets Decide choose the next goal in this frame, while the step out still
        // leads the player off the station first.
        _goal.failed = _goal.pressedAt < 0;
        StepOut(now, zone->GetNode().Position(),
                fmt::format("step out of {}", zone->GetNode().Name()));
        return true;
      }
      return false;
    case Kind::TakeCrowd:
      return !queue || !crowd || crowd->Count() >= crowd->Capacity() || queue->IsEmpty() ||
             stalled();
    case Kind::GiveCrowd:
      return !queue || !crowd || crowd->IsEmpty() || queue->IsFull() || stalled();
    case Kind::TakeStack:
      return !queue || !stack || stack->IsFull() || queue->IsEmpty() || stalled();
    case Kind::GiveStack:
      return !queue || !stack || stack->IsEmpty() || queue->IsFull() || stalled();
    default:
      return true;
  }
}

// The first match wins: deliver what is already held, buy a zone, upgrade, collect a rich pile,
// fetch ticket holders, fetch visitors, collect a small pile, wait. Delivering comes first, but if
// every target is full or shunned the bot goes on to the rest with its hands full.
void AutoplayBot::Decide(park::LevelManager& hub, double now) {
  park::IPlayer& player = *hub.Player();
  const int wallet = hub.MoneyObserver().Money();
  std::vector<park::CustomerQueue*> busQueues, ticketTaking, ticketGiving, rideQueues;
  // These queue pointers may be null; each user of the lists checks for it.
  for (park::BusStop* stop : _busStops.Live()) busQueues.push_back(stop->_queue.Get());
  for (park::TicketWindowsController* t : _ticketBuildings.Live()) {
    ticketTaking.push_back(t->_takingQueue.Get());
    ticketGiving.push_back(t->_givingQueue.Get());
  }
  std::vector<park::MoneyKeeper*> piles = _piles.Live();
  for (park::Attraction* ride : _rides.Live()) rideQueues.push_back(ride->Queue());

  const auto shunned = [this, now](const park::InteractableZone* z) { return Shunned(z, now); };
  park::Crowd* crowd = player.Crowd();
  park::Inventory* stack = player.Inventory();
  if (crowd && !crowd->IsEmpty()) {
    if (park::CustomerQueue* q = RoomiestQueue(player, ticketTaking, shunned)) {
      Choose(Kind::GiveCrowd, q, now,
             fmt::format("bring {} visitors to {}", crowd->Count(), q->GetNode().Name()));
      return;
    }
  }
  if (stack && !stack->IsEmpty()) {
    if (park::Attraction* ride = BestRide(player, ticketGiving, shunned, stack->Count())) {
      park::CustomerQueue* q = ride->Queue();
      Choose(Kind::GiveStack, q, now,
             fmt::format("bring {} ticket holders to {}", stack->Count(), q->GetNode().Name()));
      return;
    }
  }
  // The cheapest zone the wallet pays in full.
  park::BuyingZone* zone = nullptr;
  for (park::BuyingZone* z : _buyingZones.Live()) {
    const int cost = z->CurrentCost();
    if (cost > 0 && cost <= wallet && !shunned(z) && (!zone || cost < zone->CurrentCost()))
      zone = z;
  }
  if (zone) {
    Choose(Kind::Buy, zone, now,
           fmt::format("go to buy {} ({} of {})", zone->GetNode().Name(), zone->CurrentCost(),
                       wallet));
    return;
  }
  // The cheapest upgrade that leaves enough for the cheapest zone still to buy.
  int nextZone = 0;
  // Shunned zones count here too. Zones that could be bought were dealt with above, so those left
  // cost more than the wallet or are shunned. With 500 in the wallet and the cheapest at 800 the
  // limit is -300, and the bot saves up instead of upgrading.
  for (park::BuyingZone* z : _buyingZones.Live()) {
    const int cost = z->CurrentCost();
    if (cost > 0 && (nextZone == 0 || cost < nextZone)) nextZone = cost;
  }
  std::vector<std::pair<park::UpgradeMan*, park::UpgradeInfo*>> affordable;
  for (park::UpgradeMan* s : _stations.Live()) {
    for (park::UpgradeInfo* u : {s->FirstUpgrade(), s->SecondUpgrade()}) {
      if (!u || !u->IsSetUp() || u->IsMaxLevel() || shunned(s) || OfUnfedRide(u)) continue;
      if (u->CurrentCost() <= wallet - nextZone) affordable.emplace_back(s, u);
    }
  }
  // What relieves the bottleneck comes first, as the flow overlay shows it; else the cheapest.
  std::string why;
  auto chosen = affordable.end();
  const park::FlowMeter* meter = Meter();
  if (const int b = meter ? meter->Bottleneck() : -1; b >= 0) {
    // The relief list is taken in its own order: the first affordable entry wins, even if a later
    // one is cheaper.
    for (const park::UpgradeInfo* relief : meter->GetStation(b).relief) {
      chosen = std::find_if(affordable.begin(), affordable.end(),
                            [relief](const auto& a) { return a.second == relief; });
      if (chosen != affordable.end()) {
        why = " for the bottleneck " + meter->GetStation(b).name;
        break;
      }
    }
  }
  if (chosen == affordable.end()) {
    // On an empty list this gives end() again, which the next test takes as no upgrade.
    chosen =
        std::min_element(affordable.begin(), affordable.end(), [](const auto& a, const auto& b) {
          return a.second->CurrentCost() < b.second->CurrentCost();
        });
  }
  if (chosen != affordable.end()) {
    park::UpgradeInfo* upgrade = chosen->second;
    Choose(Kind::Upgrade, chosen->first, now,
           fmt::format("go to upgrade {} ({} of {}){}", upgrade->PrefsKey(), upgrade->CurrentCost(),
                       wallet, why));
    // Has to follow Choose, which resets the whole goal.
    _goal.upgrade = upgrade;
    return;
  }
  // The richest pile for the walk.
  park::MoneyKeeper* pile = nullptr;
  float pileWorth = 0;
  for (park::MoneyKeeper* p : piles) {
    // Money per metre, with 10 m added so that a pile underfoot does not outweigh everything: 200
    // at 10 m scores 10, while 90 at no distance scores 9.
    const float worth = static_cast<float>(p->Money()) / (10.0f + DistanceTo(player, *p));
    if (p->Money() > 0 && worth > pileWorth && !shunned(p)) {
      pile = p;
      pileWorth = worth;
    }
  }
  if (pile && pile->Money() >= kRichPile) {
    Choose(Kind::Pile, pile, now,
           fmt::format("go to pile {} ({})", pile->GetNode().Name(), pile->Money()));
    return;
  }
  // Ticket holders are fetched only if some ride can take them; otherwise the player would be left
  // standing with them.
  const bool rideRoom = RoomiestQueue(player, rideQueues, shunned) != nullptr;
  for (park::CustomerQueue* q : ticketGiving) {
    if (q && q->IsActiveAndEnabled() && !q->IsEmpty() && !shunned(q) && rideRoom && stack &&
        !stack->IsFull()) {
      Choose(Kind::TakeStack, q, now,
             fmt::format("take {} ticket holders at {}", q->CustomersCount(), q->GetNode().Name()));
      return;
    }
  }
  const bool ticketRoom = RoomiestQueue(player, ticketTaking, shunned) != nullptr;
  for (park::CustomerQueue* q : busQueues) {
    if (q && q->IsActiveAndEnabled() && !q->IsEmpty() && !shunned(q) && ticketRoom && crowd &&
        crowd->Count() < crowd->Capacity()) {
      Choose(Kind::TakeCrowd, q, now,
             fmt::format("take {} visitors at {}", q->CustomersCount(), q->GetNode().Name()));
      return;
    }
  }
  // Only piles below kRichPile get this far, as richer ones returned above.
  if (pile) {
    Choose(Kind::Pile, pile, now,
           fmt::format("go to pile {} ({})", pile->GetNode().Name(), pile->Money()));
    return;
  }
  // Done ends the wait after 2 s, and Decide then looks again.
  _goal = {.kind = Kind::Wait, .since = now};
  _goal.point = player.GetNode().Position();
  Log(now, "wait");
}

// Sets the axes once per call by the first rule that applies: step out, stand at the goal, finish
// a detour, start one when stuck, else walk to the waypoint or the goal.
void AutoplayBot::Steer(park::LevelManager& hub, double now) {
  ph::Node& me = hub.Player()->GetNode();
  const glm::vec3 pos = me.Position();
  ph::Node* at = _goal.node.Get();
  if (!at && _goal.zone)
    at = _goal.zone->TriggerNode() ? _goal.zone->TriggerNode() : &_goal.zone->GetNode();
  if (_goal.kind == Kind::Tutorial && _goal.zone && _goal.zone->TriggerNode())
    at = _goal.zone->TriggerNode();
  const glm::vec3 goal = Where(at, _goal.point);
  const glm::vec2 toGoal = Flat(goal - pos);
  const float distance = glm::length(toGoal);

  // A pile hands over its money once per entry: what came while the tutorial has us stand on
  // it needs a step out and back in.
  if (_goal.kind == Kind::Tutorial && _goal.arrivedAt >= 0 && _stepOutUntil < 0) {
    auto* pile = dynamic_cast<park::MoneyKeeper*>(_goal.zone.Get());
    if (pile && pile->Money() > 0 && now - _goal.arrivedAt > 1.0) {
      StepOut(now, pile->GetNode().Position(),
              fmt::format("step off {} and back for {}", pile->GetNode().Name(), pile->Money()));
    }
  }
  if (_stepOutUntil >= 0) {
    if (now < _stepOutUntil) {
      SetAxes(_stepOutDir);
      return;
    }
    _stepOutUntil = -1;
    // Makes the return count as a new arrival, so the times in Done start again.
    _goal.arrivedAt = -1;
  }

  if (distance <= kArriveRadius || _goal.kind == Kind::Wait) {
    if (_goal.arrivedAt < 0) _goal.arrivedAt = now;
    SetAxes({0, 0});
    // Kept fresh while standing, so that the pause is not taken for being stuck when the walk goes
    // on.
    _lastCheckPos = pos;
    _lastCheckAt = now;
    return;
  }
  // Arrival holds from 0.35 m out to 0.7 m, so a small nudge does not restart the standing time.
  if (distance > kArriveRadius * 2) _goal.arrivedAt = -1;
  if (now < _detourUntil) {
    SetAxes(_detour);
    return;
  }
  if (now - _lastCheckAt >= kStuckCheck) {
    const bool stuck = glm::length(Flat(pos - _lastCheckPos)) < kStuckDistance;
    _lastCheckPos = pos;
    _lastCheckAt = now;
    if (stuck) {
      // Sidestep along whatever holds us, a little back, and longer each time: a building as
      // wide as the park's kiosks takes a few. Only after several on one side try the other.
      const glm::vec2 dir = toGoal / distance;
      if (++_detoursThisSide > kDetoursPerSide) {
        _detourSide = -_detourSide;
        _detoursThisSide = 1;
      }
      // Mostly sideways to the goal: with the goal along (1, 0) and side +1 this gives about
      // (-0.29, 0.96).
      _detour =
          glm::normalize(glm::vec2(-dir.y, dir.x) * static_cast<float>(_detourSide) - dir * 0.3f);
      _detourUntil = now + kDetourTime * _detoursThisSide;
      SetAxes(_detour);
      return;
    }
    // Free again: the next obstacle starts afresh.
    if (now - _detourUntil > kStuckCheck * 3) _detoursThisSide = 0;
  }
  // Round what stands in the way, by a point from which the goal is in sight.
  if (now >= _routeCheckAt) {
    // Looks at most every quarter second. A waypoint is dropped once the goal is in sight, kept
    // while it can itself be reached, and replaced otherwise.
    _routeCheckAt = now + kRouteCheck;
    if (ClearWay(_engine, me, pos, goal))
      _waypoint.reset();
    else if (!_waypoint || !ClearWay(_engine, me, pos, *_waypoint))
      _waypoint = Waypoint(_engine, me, pos, goal);
  }
  if (_waypoint && glm::length(Flat(*_waypoint - pos)) < kWaypointReached) {
    _waypoint.reset();
    // Makes the next call look again at once instead of waiting out the interval.
    _routeCheckAt = now;
  }
  const glm::vec2 heading = _waypoint ? Flat(*_waypoint - pos) : toGoal;
  // The length cannot be zero here: a goal within 0.35 m has returned above, and a waypoint nearer
  // than 0.6 m has just been dropped.
  SetAxes(glm::normalize(heading));
}

}  // namespace app
