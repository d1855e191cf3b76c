#pragma once
// IShadow: a visitor's blob shadow as the park uses it (ui::Shadow implements it): hidden while
// the visitor is off the ground, shown again when it comes down.

#include "platform/core/component.h"

namespace park {

class IShadow : public ph::Component {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace park
