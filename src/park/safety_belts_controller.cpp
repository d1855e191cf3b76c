/*
 * Passes each open or close call on to every belt whose reference still resolves.
 */
#include "park/safety_belts_controller.h"

#include "park/safety_belt.h"

namespace park {

void SafetyBeltsController::Start() {
  // The builder leaves hinges at zero rotation, which is shut.
  OpenSafetBelts();
}

void SafetyBeltsController::OpenSafetBelts() {
  for (auto& belt : _safetyBelts)
    if (SafetyBelt* b = belt.Get()) b->Open();
}

void SafetyBeltsController::CloseSafetBelts() {
  for (auto& belt : _safetyBelts)
    if (SafetyBelt* b = belt.Get()) b->Close();
}

}  // namespace park
