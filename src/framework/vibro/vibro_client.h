#pragma once
// VibroClient: the component that drives a device's haptics for the vibration service. It
// owns the user's vibration switch.
//
// Enabled()/SetEnabled() are that switch, not the component's own enabled flag, which they
// hide on purpose: callers of a client only ever mean vibration on or off. The component flag
// stays reachable as ph::Component::Enabled().

#include "framework/vibro/vibro_type.h"
#include "platform/core/component.h"

namespace basalt {

class VibroClient : public ph::Component {
 public:
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Called once by the service after the client is made.
  virtual void Init() = 0;
  virtual void Call(VibroType vibroType) = 0;
};

}  // namespace basalt
