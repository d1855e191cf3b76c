#include "framework/input/input_controller.h"

#include "platform/input/pointer_state.h"

namespace basalt {

void InputController::SetUp() {
  // One finger drives the pointer; a second touch must not jump the gesture elsewhere.
  GetEngine().System<ph::PointerState>().SetMultiTouchEnabled(false);
  _mouseData = basalt::MouseData::GetDefaultFromUpdate();
}

void InputController::Update() {
  const ph::PointerState& pointer = GetEngine().System<ph::PointerState>();
  // Three checks in this order; a press and a hold share the frame of the press, and a tap
  // shorter than a frame fires all three at once.
  if (pointer.PressedThisFrame()) {
    _mouseData = basalt::MouseData::GetDefaultFromUpdate();
    _onTouched.Raise(_mouseData);
  }
  if (pointer.Held()) {
    // Listeners see the gesture before this frame's movement is added.
    _onHold.Raise(_mouseData);
    _mouseData = basalt::MouseData(_mouseData, pointer.Position());
  }
  if (pointer.ReleasedThisFrame()) {
    _onReleased.Raise(_mouseData);
    _mouseData = basalt::MouseData::GetDefaultFromUpdate();
  }
}

}  // namespace basalt
