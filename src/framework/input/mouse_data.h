#pragma once
// MouseData: one snapshot of the primary pointer's gesture, copied by value into every
// notification of the input controller. A gesture starts from the reset value and gains one
// snapshot per held frame, each adding that frame's movement.

#include <optional>

#include <glm/vec2.hpp>

namespace basalt {

class IMouseData {
 public:
  virtual ~IMouseData() = default;

  virtual bool IsTouching() const = 0;
  // Game time and real time at which the gesture started.
  virtual float TouchTimeScaled() const = 0;
  virtual float TouchTimeUnscaled() const = 0;
  // Path length of the gesture so far, in pixels.
  virtual float SummaryDragDistance() const = 0;
  // Net displacement of the gesture so far.
  virtual glm::vec2 SummaryDragDelta() const = 0;
  // Movement in the last update of the gesture.
  virtual glm::vec2 FrameDragDelta() const = 0;
  // The live pointer position at the moment of reading, not a stored value.
  virtual glm::vec2 Position() const = 0;
  // Where the last update of the gesture saw the pointer; none in the reset value.
  virtual std::optional<glm::vec2> PrevMousePos() const = 0;
  // Measured now against the start times.
  virtual float TouchDurationScaled() const = 0;
  virtual float TouchDurationUnscaled() const = 0;
};

class MouseData final : public IMouseData {
 public:
  // The reset value, started at the current game and real time.
  static MouseData GetDefaultFromUpdate();
  // The reset value with the given start times.
  static MouseData GetDefault(float touchTime, float touchTimeUnscaled);
  // The next snapshot of `previous` with the pointer now at `pointerPosition`.
  MouseData(const MouseData& previous, glm::vec2 pointerPosition);

  bool IsTouching() const override { return _isTouching; }
  float TouchTimeScaled() const override { return _touchTimeScaled; }
  float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
  float SummaryDragDistance() const override { return _summaryDragDistance; }
  glm::vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
  glm::vec2 FrameDragDelta() const override { return _frameDragDelta; }
  glm::vec2 Position() const override;
  std::optional<glm::vec2> PrevMousePos() const override { return _previousFramePosition; }
  float TouchDurationScaled() const override;
  float TouchDurationUnscaled() const override;

 private:
  MouseData(float touchTime, float touchTimeUnscaled)
      : _touchTimeScaled(touchTime), _touchTimeUnscaled(touchTimeUnscaled) {}

  bool _isTouching = false;
  float _touchTimeScaled = 0;
  float _touchTimeUnscaled = 0;
  std::optional<glm::vec2> _previousFramePosition;
  float _summaryDragDistance = 0;
  glm::vec2 _summaryDragDelta{0.0f};
  glm::vec2 _frameDragDelta{0.0f};
};

}  // namespace basalt
