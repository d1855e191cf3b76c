#pragma once
// The ticket building as the level builds it: a kiosk whose front (its local -z side) holds a
// row of windows, each shuttered while closed and lit with an awning while open; the taking
// queue at its left front corner and the giving queue at its right, both running away from
// the front; the upgrade station in between.

#include <glm/glm.hpp>

#include "park/queue_builder.h"

namespace ph {
class Node;
}

namespace park {

class TicketWindowsController;

struct TicketBuildingLayout {
  int windows = 3;
  float windowSpacing = 2.6f;
  float depth = 3.6f;
  // Queue nodes relative to the building's node; their rows run towards -z.
  glm::vec3 takingQueueOffset{-5.6f, 0, -2.2f};
  glm::vec3 givingQueueOffset{5.6f, 0, -2.2f};
  glm::vec3 stationOffset{-2.6f, 0, -5.0f};
  QueueLayout takingQueue{};
  QueueLayout givingQueue{};
  float interactDuration = 2.0f;
};

TicketWindowsController& BuildTicketBuilding(ph::Node& buildingNode,
                                             const TicketBuildingLayout& layout = {});

}  // namespace park
