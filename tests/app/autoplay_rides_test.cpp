#include "app/autoplay_rides.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::RideOption;

// A ride beside the ticket holders' queue and one far up the park, both paying 25.
RideOption Near(int room, int waiting = 0) {
  return {.room = room,
          .waiting = waiting,
          .seats = 4,
          .rideSeconds = 7,
          .metresThere = 5,
          .metresBack = 5,
          .fare = 25};
}
RideOption Far(int room) {
  return {
      .room = room, .seats = 6, .rideSeconds = 8, .metresThere = 25, .metresBack = 25, .fare = 25};
}

TEST(AutoplayRidesTest, TheRideThatEarnsMostForTheRoundTripIsChosen) {
  struct Case {
    const char* what;
    std::vector<RideOption> rides;
    int held;
    int want;
  } cases[] = {
      {"both take the whole stack: the near one", {Near(6), Far(12)}, 4, 0},
      {"the near queue is full: the far one", {Near(0, 6), Far(12)}, 4, 1},
      {"room for one near against the whole stack far", {Near(1, 5), Far(12)}, 8, 1},
      {"room for most near: the near one", {Near(6, 2), Far(12)}, 8, 0},
      {"no room anywhere", {Near(0, 6), Far(0)}, 4, -1},
      {"nothing bought", {}, 4, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(app::BestRide(c.rides, c.held), c.want) << c.what;
}

// What the ride seats from its queue while the player walks there is room when he arrives;
// never more than he holds, nor more than stand in the queue.
TEST(AutoplayRidesTest, TheRoomOnArrivalCountsWhatTheRideSeatsOnTheWay) {
  RideOption full = Near(0, 6);
  EXPECT_EQ(app::RoomOnArrival(full, 8), 0);  // 1 s away: not one ride's worth
  full.metresThere = 20;                      // 4 s away, rides of 4 seats in 2 s
  full.rideSeconds = 2;
  EXPECT_EQ(app::RoomOnArrival(full, 8), 6);
  EXPECT_EQ(app::RoomOnArrival(full, 3), 3);
  EXPECT_EQ(app::EarningRate(full, 0), 0);
}

}  // namespace
