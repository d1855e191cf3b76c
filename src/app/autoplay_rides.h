#pragma once
// Which ride the bot brings its ticket holders to: the one that earns most for each second of
// the round trip, from where the player stands to the ride's queue and back to the ticket
// holders' queue. What it earns is the fare of every visitor its queue has room for when the
// player gets there (what the ride seats from the queue on the way counts as room), so a near
// ride with room for the whole stack wins, and a far one once the near queues are full.

#include <vector>

namespace app {

struct RideOption {
  int room = 0;            // free places in its queue now
  int waiting = 0;         // visitors standing in its queue
  int seats = 0;           // the ride's places
  double rideSeconds = 0;  // one ride of its seats: boarding, the wait, the cycle
  float metresThere = 0;   // from the player to its queue
  float metresBack = 0;    // from its queue to the nearest ticket holders' queue
  int fare = 0;            // what each rider pays
};

// The player's walking speed, and what a hand-over costs beyond the walk: settling in the
// queue's zone, and the visitors stepping over one by one.
constexpr float kWalkSpeed = 5.0f;
constexpr double kHandOverSeconds = 1.0, kHandOverEach = 0.1;

// How many of `held` ticket holders the ride's queue takes when the player gets there.
int RoomOnArrival(const RideOption& ride, int held);
// Money a second of the round trip for bringing `held` ticket holders there (0 without room).
double EarningRate(const RideOption& ride, int held);
// The index of the ride that earns most, nearest first among equals; -1 when none has room.
int BestRide(const std::vector<RideOption>& rides, int held);

}  // namespace app
