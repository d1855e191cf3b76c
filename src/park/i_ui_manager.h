#pragma once
// IUIManager: what the park asks of the scene's UI hub (ui::UIManager implements it,
// LevelManager::Instance()->UI() hands it out): world labels on request.

#include "platform/core/component.h"

namespace park {

class ICounterView;

class IUIManager : public ph::Component {
 public:
  // A new counter label, switched off; the caller initialises it and shows it. Null, logged,
  // when the hub is not wired.
  virtual ICounterView* SpawnCounterView() = 0;
};

}  // namespace park
