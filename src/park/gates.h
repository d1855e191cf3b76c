#pragma once
// Gates: components that keep the object they sit on switched off until a condition holds,
// then switch it on and glide the camera to it. Each decides once before the object's first
// frame (the object starts switched on in the scene); when the condition already holds
// nothing happens.
//
//   DisableWhileObjectLocked          until a buying zone is bought
//   DisableWhileBusStopIsNotMax       until both upgrades of a bus stop are at their top
//   DisableWhileTutorialNotComplete   until the stored flag TutorialComplete is set

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace park {

class BusStop;
class BuyingZone;
class ITutorial;

// Zoom 0.7, held 1.5 s: how a gate shows what it has just switched on.
void FocusOnUnlocked(const ph::Node& node);

class DisableWhileObjectLocked : public ph::Component {
 public:
  ph::Ref<BuyingZone> otherObject;

 protected:
  void Start() override;

 private:
  void OnPurchased();
  ph::Subscription _purchased;
};

// Gates on a stop whose either upgrade is already at its top stay open from the start (so a
// save that maxed one of them keeps what it had); otherwise both must reach the top.
class DisableWhileBusStopIsNotMax : public ph::Component {
 public:
  void SetBusStop(ph::Ref<BusStop> busStop) { _busStop = busStop; }

 protected:
  void Start() override;

 private:
  void Check();
  ph::Ref<BusStop> _busStop;
  ph::Subscription _queueChanged;
  ph::Subscription _busesChanged;
};

class DisableWhileTutorialNotComplete : public ph::Component {
 public:
  void SetTutorial(ph::Ref<ITutorial> tutorial) { _tutorial = tutorial; }

 protected:
  void Start() override;

 private:
  void OnTutorialComplete();
  ph::Ref<ITutorial> _tutorial;
  ph::Subscription _completed;
};

}  // namespace park
