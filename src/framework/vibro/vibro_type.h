#pragma once
// The kinds of vibration park and UI code ask for. Fixed values: they may be stored or
// authored as numbers.

#include <cstdint>

namespace basalt {

enum class VibroType : int32_t {
  ImpactLight = 0,
  ImpactMedium = 1,
  ImpactHeavy = 2,
  NotificationSuccess = 3,
  NotificationWarning = 4,
  NotificationError = 5,
  Selection = 6,
  Vibrate = 7,
};

}  // namespace basalt
