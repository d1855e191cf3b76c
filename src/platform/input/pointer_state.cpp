#include "platform/input/pointer_state.h"

namespace ph {

PointerState::PointerState(Engine& engine) : _engine(engine) {
  // The last phase of the frame: everybody who cares has read the edges by then.
  _endOfFrame = _engine.AddHook(FramePhase::EndOfFrame, [this] { ClearEdges(); });
}

PointerState::~PointerState() {
  _engine.RemoveHook(_endOfFrame);
}

void PointerState::ClearEdges() {
  _pressed = false;
  _released = false;
}

void PointerState::Press(glm::vec2 position) {
  _position = position;
  _pressed = true;
  _down = true;
}

void PointerState::Release() {
  if (!_down) return;
  _down = false;
  _released = true;
}

void PointerState::Release(glm::vec2 position) {
  if (!_down) return;
  _position = position;
  Release();
}

}  // namespace ph
