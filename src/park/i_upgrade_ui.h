#pragma once
// What the park's upgrade stations need of the screen (the UI implements both; the hub's UI
// hands them out): the one upgrade panel of the scene, and a label above each station.

#include "platform/core/component.h"

namespace park {

class UpgradeInfo;

// The panel at the bottom of the screen with one button per upgrade.
class IUpgradePanel : public ph::Component {
 public:
  virtual void Open(UpgradeInfo& first, UpgradeInfo& second) = 0;
  virtual void Close() = 0;
};

// The label above an upgrade station.
class IStationLabel {
 public:
  virtual ~IStationLabel() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // Switches the label's object on or off at once (its station was switched on or off).
  virtual void SetVisible(bool visible) = 0;
};

}  // namespace park
