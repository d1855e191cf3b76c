#pragma once
// UiInput: the pointer as the UI sees it. A press over a button or toggle presses it; the
// release clicks it only when it lands over that same element (drag off to cancel). A press
// that lands on any UI graphic belongs to the UI, so the player's joystick asks
// IsPointerOverUi and leaves it alone.
//
// Feeding it, either by hand (tests, replays) in screen pixels from the bottom-left:
//   auto& input = engine.System<ph::ui::UiInput>();
//   input.PointerDown(p); input.PointerUp(p);
// or from ph::PointerState, read every frame just after the components' Update:
//   input.FollowPointerState();
// and wiring the joystick, whose press points are window units from the top-left:
//   axes.SetPointerOverUi([&](glm::vec2 w) { return input.IsWindowPointOverUi(w); });

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace ph::ui {

class Selectable;

class UiInput : public EngineSystem {
 public:
  explicit UiInput(Engine& engine);
  ~UiInput() override;

  void PointerDown(const glm::vec2& screenPoint);
  void PointerMove(const glm::vec2& screenPoint) { _position = screenPoint; }
  void PointerUp(const glm::vec2& screenPoint);
  // The element the pointer went down on (null when none or since released).
  Selectable* Pressed() const { return _pressed.Get(); }
  const glm::vec2& Position() const { return _position; }

  bool IsPointerOverUi(const glm::vec2& screenPoint) const;
  // The same for SDL's window units (y down), mapped to screen pixels through the window, or
  // through the headless screen size when there is none.
  bool IsWindowPointOverUi(const glm::vec2& windowPoint) const;
  glm::vec2 WindowToScreenPoint(const glm::vec2& windowPoint) const;

  // Reads ph::PointerState's press, release and position every frame from now on.
  void FollowPointerState();
  bool FollowsPointerState() const { return _hook != 0; }

 private:
  void ReadPointerState();

  Engine& _engine;
  Engine::HookId _hook = 0;
  Ref<Selectable> _pressed;
  glm::vec2 _position{0.0f};
};

}  // namespace ph::ui
