#pragma once
// The bus stop as the level builds it. The stop's node stands on the road where buses halt;
// beside it a shelter with its sign, the stop's queue (the player takes its visitors into his
// crowd) and the upgrade station, all placed relative to the stop.

#include <glm/glm.hpp>

#include "park/queue_builder.h"

namespace ph {
class Node;
}

namespace park {

class BusStop;

struct BusStopLayout {
  // Relative to the stop's node; the queue's slots run along +z from its node.
  glm::vec3 queueOffset{3.0f, 0, -3.0f};
  glm::vec3 shelterOffset{1.9f, 0, 1.5f};
  glm::vec3 stationOffset{5.0f, 0, -5.0f};
  QueueLayout queue{};
  int spawnCustomersCount = 2;
  int maxBusesCount = 4;
};

BusStop& BuildBusStop(ph::Node& stopNode, const BusStopLayout& layout = {});

}  // namespace park
