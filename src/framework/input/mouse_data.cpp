/*
 * Builds each gesture snapshot from the one before. GetDefaultFromUpdate starts a gesture at the
 * current times, and the constructor taking a previous snapshot adds one frame of movement.
 * Position and the durations are read live when called, not stored.
 */
#include "framework/input/mouse_data.h"

#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/input/pointer_state.h"

namespace basalt {

MouseData MouseData::GetDefaultFromUpdate() {
  return GetDefault(static_cast<float>(ph::Time::Now()),
                    static_cast<float>(ph::Time::UnscaledNow()));
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
  return MouseData(touchTime, touchTimeUnscaled);
}

// The touch times are copied unchanged, so durations keep counting from the start of the gesture.
MouseData::MouseData(const MouseData& previous, glm::vec2 pointerPosition)
    : _isTouching(true),
      _touchTimeScaled(previous._touchTimeScaled),
      _touchTimeUnscaled(previous._touchTimeUnscaled),
      _previousFramePosition(pointerPosition) {
  // The first held frame has nothing to measure against: its movement is zero.
  _frameDragDelta = previous._previousFramePosition
                        ? pointerPosition - *previous._previousFramePosition
                        : glm::vec2(0.0f);
  // Positions (0,0), (3,4), (3,0) add lengths 0, 5 and 4: the distance becomes 9, while the summed
  // delta is only (3,0).
  _summaryDragDelta = previous._summaryDragDelta + _frameDragDelta;
  _summaryDragDistance = previous._summaryDragDistance + glm::length(_frameDragDelta);
}

glm::vec2 MouseData::Position() const {
  // Without a current engine the position is zero.
  ph::Engine* engine = ph::Engine::TryCurrent();
  return engine ? engine->System<ph::PointerState>().Position() : glm::vec2(0.0f);
}

float MouseData::TouchDurationScaled() const {
  return static_cast<float>(ph::Time::Now()) - _touchTimeScaled;
}

float MouseData::TouchDurationUnscaled() const {
  return static_cast<float>(ph::Time::UnscaledNow()) - _touchTimeUnscaled;
}

}  // namespace basalt
