#pragma once
// CanvasGroup: switches a whole subtree at once. Alpha fades everything below it; nested
// groups multiply. Interactable false makes every button and toggle below it ignore the
// pointer while still catching it (a press there reaches nothing behind). BlocksRaycasts
// false lets the pointer through the subtree as if it were not there.
// IgnoreParentGroups makes a group the top of its own chain.

#include "platform/core/component.h"
#include "platform/core/node.h"

namespace ph::ui {

class CanvasGroup : public Component {
 public:
  CanvasGroup() = default;
  explicit CanvasGroup(float alpha, bool interactable = true, bool blocksRaycasts = true)
      : _alpha(alpha), _interactable(interactable), _blocksRaycasts(blocksRaycasts) {}

  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

// The combined state of the groups on `node` and above it.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateAt(const ph::Node& node);

}  // namespace ph::ui
