#include "park/int_extensions.h"

#include <fmt/format.h>

namespace park::IntExtensions {

std::string ToStringWithAbbreviations(int number) {
  // The division is done in single precision, as the counters have always shown it.
  if (number >= 1000000000) return fmt::format("{:.1f}B", static_cast<float>(number) / 1e9f);
  if (number >= 1000000) return fmt::format("{:.1f}M", static_cast<float>(number) / 1e6f);
  if (number >= 1000) return fmt::format("{:.1f}K", static_cast<float>(number) / 1e3f);
  return fmt::format("{}", number);
}

}  // namespace park::IntExtensions
