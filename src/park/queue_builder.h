#pragma once
// The look of a queue: a row of standing slots on the ground, grouped by level,
// an outline per level around every slot up to that level, and the trigger zone
// under a pivot that the queue stretches along z as it grows. The level file
// calls this with its authored values.

#include <string>
#include <vector>

#include "park/customer_queue.h"

namespace ph {
class Node;
}

namespace park {

struct QueueLayout {
  // Slots each level adds; level 0 first.
  std::vector<int> slotsPerLevel{4, 4, 4};
  // Distance between two slots along the queue's local +z.
  float spacing = 0.9f;
  // Half the width of the outline across the row.
  float halfWidth = 0.6f;
  CustomerQueue::InteractType interactType = CustomerQueue::InteractType::NonInteractable;
};

// Builds slots, outlines, trigger and counter point as children of `queueNode`
// and adds the CustomerQueue to it, wired up. Slots face the queue's local -z
// (the head of the row, where the building is). The trigger covers level 0's
// length and stretches with the level.
CustomerQueue& BuildCustomerQueue(ph::Node& queueNode, const QueueLayout& layout);

}  // namespace park
