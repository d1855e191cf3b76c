#pragma once
// PileLabel: the amount waiting on a money pile, as a label floating above it.

#include "platform/core/component.h"

namespace app {

class PileLabel : public ph::Component {
 protected:
  void Start() override;
};

}  // namespace app
