#pragma once

namespace ph {

class Collider;

// Implemented by components that want to hear about trigger volumes. The world calls every
// listener on the trigger's node and on the other collider's node (active nodes only), once
// per change: enter when the two start to overlap, exit when they stop.
class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) = 0;
};

}  // namespace ph
