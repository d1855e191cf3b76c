#include "framework/audio/random_value_min_max.h"

#include <algorithm>

#include "platform/core/random.h"

namespace basalt {

float RandomValueMinMax::GetValue() const {
  if (!isRandom) return value;
  // A range written the wrong way round still means the same span.
  const auto [lo, hi] = std::minmax(randomMinMax.first, randomMinMax.second);
  return ph::Random::Range(lo, hi);
}

float RandomValueMinMax::Lowest() const {
  return isRandom ? std::min(randomMinMax.first, randomMinMax.second) : value;
}

}  // namespace basalt
