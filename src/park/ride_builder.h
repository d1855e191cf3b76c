#pragma once
// The three rides as the level builds them, each a low-poly model of primitives on the ride's
// node with what every ride has around it: its queue (taking the player's carried stack), its
// money pile, its upgrade station, the exit point where riders land, the build particle and
// the lap bars on every seat, closed when the ride is ready and opened when it ends.
//
//   spinning ride   four cars on arms about a pole, a crown turning the other way on top
//   swinging boat   a hull hanging from an axle on two A-frames, swinging about its local z
//   track ride      three trolleys round a closed track with a hill, drawn as rails on posts
//
// The ride's node name keys its stored levels and, with "Pile", its pile's money.

#include <vector>

#include <glm/glm.hpp>

namespace ph {
class Node;
}

namespace park {

class SpinningAttraction;
class SwingingAttraction;
class PathFollowingAttraction;

// Where the ride's surroundings stand, relative to its node (which has no rotation).
struct RideSurroundings {
  glm::vec3 queueOffset{-4.5f, 0, -2.0f};  // the row runs towards +z from here
  glm::vec3 pileOffset{4.2f, 0, -3.0f};
  glm::vec3 stationOffset{-2.6f, 0, -4.6f};
  glm::vec3 exitOffset{3.6f, 0, 0.5f};
  std::vector<int> queueSlotsPerLevel{6, 4, 4};  // what each queue level adds
  float queueSpacing = 0.9f;
};

SpinningAttraction& BuildSpinningRide(ph::Node& rideNode, const RideSurroundings& around = {});
SwingingAttraction& BuildSwingingRide(ph::Node& rideNode, const RideSurroundings& around = {});
PathFollowingAttraction& BuildTrackRide(ph::Node& rideNode, const RideSurroundings& around = {});

}  // namespace park
