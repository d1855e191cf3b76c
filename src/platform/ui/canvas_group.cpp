/*
 * Folds the enabled groups from a node up to the root into one state. The ignore flag is tested
 * after the inner loop, so other groups on the same node still count.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/node.h"

namespace ph::ui {

GroupState GroupStateAt(const ph::Node& node) {
  GroupState s;
  for (const ph::Node* n = &node; n; n = n->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      s.alpha *= g->Alpha();
      s.interactable = s.interactable && g->Interactable();
      s.blocksRaycasts = s.blocksRaycasts && g->BlocksRaycasts();
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) break;
  }
  return s;
}

}  // namespace ph::ui
