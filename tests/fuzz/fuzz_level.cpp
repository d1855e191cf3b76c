// Level files: any text is a level or one error line, never a crash; a level that reads holds
// what the scene builders rely on (its names unique, its references found).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "app/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto level = app::ParseLevel(text, error);
  if (!level) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (!error.empty() || level->rides.empty()) std::abort();
  if (!level->FindRide(level->tutorial.firstRide)) std::abort();
  std::set<std::string> names{level->busStop.name, level->ticketBuilding.name};
  for (const app::RideConfig& ride : level->rides)
    if (!names.insert(ride.name).second) std::abort();
  return 0;
}
