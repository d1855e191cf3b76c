#pragma once
// ICounterView: the "current/maximum" label a crowd, the carried stack or a queue shows above
// itself, as the park uses it (ui::CounterView implements it; IUIManager makes them).

#include "platform/core/object.h"
#include "platform/ui/sprite.h"

namespace ph {
class Node;
}

namespace park {

class ICounterView {
 public:
  virtual ~ICounterView() = default;
  // Follows `target`; with destroyWithTarget it goes when the target does.
  virtual void Initialize(ph::Ref<ph::Node> target, bool destroyWithTarget) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void UpdateText(int currentCount, int maxCount) = 0;
  virtual void UpdateIcon(ph::ui::SpritePtr icon) = 0;
  // Switches the whole label on or off (its owner was enabled or disabled).
  virtual void SetActive(bool active) = 0;
};

}  // namespace park
