#pragma once
// PointerState: the primary pointer as game code sees it during one frame (the first touch
// on a touch screen, the left mouse button elsewhere). The input layer feeds it from device
// events; the SDL mouse, touch, keyboard and gamepad handling lives in other files of this
// folder, and this pair stays only the state that readers such as the framework's input
// controller depend on.
//
//   auto& pointer = engine.System<ph::PointerState>();
//   if (pointer.PressedThisFrame()) StartDrag(pointer.Position());
//
// "This frame" means: fed before or during the frame's input phase, readable until the frame
// ends. The press and release edges are cleared at the end of every frame.

#include <glm/vec2.hpp>

#include "platform/core/engine.h"

namespace ph {

class PointerState : public EngineSystem {
 public:
  explicit PointerState(Engine& engine);
  ~PointerState() override;

  // --- Read -----------------------------------------------------------------------------
  bool PressedThisFrame() const { return _pressed; }
  // Down at the end of the input phase; true in the frame of the press, false in the frame of
  // the release.
  bool Held() const { return _down; }
  bool ReleasedThisFrame() const { return _released; }
  // Screen pixels, as the input layer reports them.
  glm::vec2 Position() const { return _position; }

  // With multi-touch off only one touch drives the pointer; the input layer honours it.
  bool MultiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

  // --- Fed by the input layer -----------------------------------------------------------
  void Press(glm::vec2 position);
  void MoveTo(glm::vec2 position) { _position = position; }
  // Ignored when the pointer is not down (a release whose press was never seen).
  void Release();
  void Release(glm::vec2 position);

 private:
  void ClearEdges();

  Engine& _engine;
  Engine::HookId _endOfFrame = 0;
  glm::vec2 _position{0.0f};
  bool _down = false;
  bool _pressed = false;
  bool _released = false;
  bool _multiTouch = true;
};

}  // namespace ph
