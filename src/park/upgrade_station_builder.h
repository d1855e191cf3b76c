#pragma once
// An upgrade station as the level builds it: an attendant in the park's uniform standing on a
// round mark, with the zone the player steps into around him and the UpgradeMan on the
// station's node. The animator of the attendant waves while "Waving" is set.

namespace ph {
class Node;
}

namespace park {

class UpgradeMan;

struct UpgradeStationLayout {
  float zoneRadius = 1.3f;
};

UpgradeMan& BuildUpgradeStation(ph::Node& stationNode, const UpgradeStationLayout& layout = {});

}  // namespace park
