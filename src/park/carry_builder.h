#pragma once
// The player's crowd and carried stack as the game scene builds them: follow points in pairs
// behind him, and a stack of jointed segments over his head that leans back while he walks
// and springs upright when he stops. The stack sways in his space: it goes with him as he
// walks, each frame, and only his changes of speed and the lean's push move it against him.

#include <glm/glm.hpp>

namespace ph {
class Node;
}

namespace park {

class Crowd;
class Inventory;
class IPlayer;
class StackForce;

struct CarryLayout {
  int crowdCapacity = 10;
  float crowdRowSpacing = 0.75f;
  float crowdHalfWidth = 0.45f;
  int stackCapacity = 10;
  // The first stack point, in the player's space, and the rise from one point to the next.
  // The pile sits on his raised hands, just over his head: from the park's high camera a pile
  // before his chest hid him whenever he walked toward it. The rise is a little more than a
  // lying visitor's depth.
  glm::vec3 stackBase{0.0f, 1.85f, 0.15f};
  float stackSpacing = 0.3f;
  // Half a visitor's height, so one lying across is centred on its point.
  glm::vec3 positionOffset{0.65f, 0.0f, 0.0f};
  // The stack bends at sprung joints, not at every visitor: each segment carries a run of
  // points. One segment sways as a whole and settles in about a second; a chain of them
  // couples into slow swings that the springs barely damp. Stiffness and mass are matched so
  // that the spring stays stable at the 50 Hz physics step; the bend limit is in degrees per
  // joint.
  int stackSegments = 1;
  float segmentMass = 2.0f;
  float stackStiffness = 60.0f;
  float stackDamping = 8.0f;
  float stackBendLimit = 12.0f;
  float leanForce = 5.0f;
};

struct CarryGroups {
  Crowd* crowd = nullptr;
  Inventory* inventory = nullptr;
  StackForce* stackForce = nullptr;
};

// Adds both groups to the player's node (the player component must be on it already).
CarryGroups BuildCarryGroups(IPlayer& player, const CarryLayout& layout = {});

}  // namespace park
