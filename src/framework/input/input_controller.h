#pragma once
// InputController: the framework's gesture service. It turns the primary pointer into three
// notifications per gesture (touched, held, released), each carrying a copy of the gesture so
// far. Reads the pointer from ph::PointerState, which the input layer feeds.

#include "framework/input/mouse_data.h"
#include "framework/service.h"
#include "platform/core/event.h"

namespace basalt {

class IInputController {
 public:
  virtual ~IInputController() = default;
  // A copy of the gesture being tracked.
  virtual basalt::MouseData MouseData() const = 0;
  // The primary pointer went down in this frame.
  virtual ph::Event<basalt::MouseData>& OnMouseTouchedEvent() = 0;
  // The primary pointer is held in this frame (the frame of the press included).
  virtual ph::Event<basalt::MouseData>& OnMouseHoldEvent() = 0;
  // The primary pointer went up in this frame.
  virtual ph::Event<basalt::MouseData>& OnMouseReleasedEvent() = 0;
};

class InputController : public Service<InputController, IInputController> {
 public:
  static constexpr const char* kServiceName = "InputController";

  basalt::MouseData MouseData() const override { return _mouseData; }
  ph::Event<basalt::MouseData>& OnMouseTouchedEvent() override { return _onTouched; }
  ph::Event<basalt::MouseData>& OnMouseHoldEvent() override { return _onHold; }
  ph::Event<basalt::MouseData>& OnMouseReleasedEvent() override { return _onReleased; }

 protected:
  void SetUp() override;
  void Update() override;

 private:
  basalt::MouseData _mouseData = basalt::MouseData::GetDefault(0, 0);
  ph::Event<basalt::MouseData> _onTouched;
  ph::Event<basalt::MouseData> _onHold;
  ph::Event<basalt::MouseData> _onReleased;
};

}  // namespace basalt
