#pragma once
// IArrowIndicator: the arrow at the edge of the screen that points towards the tutorial's goal
// (ui::ArrowIndicator implements it; the UI hub hands it out). The park only switches it on,
// gives it a goal and hides it.

namespace ph {
class Node;
}

namespace park {

class IArrowIndicator {
 public:
  virtual ~IArrowIndicator() = default;
  // Switches the indicator's object on (it is made switched off).
  virtual void SwitchOn() = 0;
  virtual void SetIndicatorTarget(ph::Node& target) = 0;
  virtual void Hide() = 0;
};

}  // namespace park
