#pragma once
// ITutorial: what park objects need of the scripted first play: to hear when it is over.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace park {

class ITutorial : public ph::Component {
 public:
  virtual ph::Event<>& OnComplete() = 0;
};

}  // namespace park
