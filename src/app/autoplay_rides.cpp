/*
 * Plain arithmetic that ranks rides by money per second: BestRide rates each option through
 * EarningRate, which takes its head count from RoomOnArrival, and nothing is kept between calls.
 */
#include "app/autoplay_rides.h"

#include <algorithm>
#include <cmath>

namespace app {

int RoomOnArrival(const RideOption& ride, int held) {
  int room = ride.room;
  // A ride seats from the front of its queue while the player walks there.
  if (ride.waiting > 0 && ride.seats > 0 && ride.rideSeconds > 0) {
    // Ten seats, a 20 s ride and 30 m to walk give 6 s, so floor(10 * 6 / 20) = 3 more places,
    // capped by those waiting.
    const double walk = ride.metresThere / kWalkSpeed;
    const auto seated = static_cast<int>(std::floor(ride.seats * walk / ride.rideSeconds));
    room += std::min(ride.waiting, seated);
  }
  return std::clamp(room, 0, std::max(held, 0));
}

double EarningRate(const RideOption& ride, int held) {
  const int brought = RoomOnArrival(ride, held);
  if (brought <= 0) return 0;
  const double seconds = (ride.metresThere + ride.metresBack) / kWalkSpeed + kHandOverSeconds +
                         kHandOverEach * brought;
  return ride.fare * brought / seconds;
}

int BestRide(const std::vector<RideOption>& rides, int held) {
  int best = -1;
  double bestRate = 0;
  for (int i = 0; i < static_cast<int>(rides.size()); ++i) {
    const double rate = EarningRate(rides[i], held);
    if (rate <= 0) continue;
    // Rates within 1e-9 of each other count as equal, so rounding cannot override the shorter
    // walk.
    const bool better =
        best < 0 || rate > bestRate * (1 + 1e-9) ||
        (rate >= bestRate * (1 - 1e-9) && rides[i].metresThere < rides[best].metresThere);
    if (better) {
      best = i;
      bestRate = rate;
    }
  }
  return best;
}

}  // namespace app
