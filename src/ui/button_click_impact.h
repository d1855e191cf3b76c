#pragma once
// ButtonClickImpact: a light vibration on every click of the button on the same node. Without a
// button it does nothing.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace ui {

class ButtonClickImpact : public ph::Component {
 protected:
  void Awake() override;

 private:
  ph::Subscription _click;
};

}  // namespace ui
