#pragma once
// LevelInfo: what one queue level adds: its standing slots and the outline shown while it is
// the current level. Authored per building in the level file.

#include <vector>

#include "platform/core/node.h"
#include "platform/core/object.h"

namespace park {

struct LevelInfo {
  // The slots this level adds, in slot order. Each gives a standing place and a facing (its
  // world rotation).
  std::vector<ph::Ref<ph::Node>> Points;
  // Shown (and popped in) while this level is current; the other levels' outlines are hidden.
  ph::Ref<ph::Node> Border;
};

}  // namespace park
