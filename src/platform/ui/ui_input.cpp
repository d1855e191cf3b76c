#include "platform/ui/ui_input.h"

#include "platform/input/pointer_state.h"
#include "platform/render/render_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace ph::ui {

UiInput::UiInput(Engine& engine) : _engine(engine) {
  engine.System<UiSystem>();  // made first, so it outlives this system
}

UiInput::~UiInput() {
  if (_hook) _engine.RemoveHook(_hook);
}

void UiInput::PointerDown(const glm::vec2& p) {
  _position = p;
  if (Selectable* old = _pressed.Get()) old->OnPointerUp();
  Selectable* s = _engine.System<UiSystem>().FindSelectable(p);
  _pressed = Ref<Selectable>(s);
  if (s) s->OnPointerDown();
}

void UiInput::PointerUp(const glm::vec2& p) {
  _position = p;
  Selectable* s = _pressed.Get();
  _pressed.Reset();
  if (!s) return;
  s->OnPointerUp();
  if (_engine.System<UiSystem>().FindSelectable(p) == s) s->OnPointerClick();
}

bool UiInput::IsPointerOverUi(const glm::vec2& p) const {
  return _engine.System<UiSystem>().IsPointerOverUi(p);
}

glm::vec2 UiInput::WindowToScreenPoint(const glm::vec2& w) const {
  const RenderSystem* rs = _engine.FindSystem<RenderSystem>();
  if (rs && rs->GetWindow()) return rs->GetWindow()->ToScreenPoint(w);
  return {w.x, static_cast<float>(Screen::Height()) - w.y};
}

bool UiInput::IsWindowPointOverUi(const glm::vec2& w) const {
  return IsPointerOverUi(WindowToScreenPoint(w));
}

void UiInput::FollowPointerState() {
  if (_hook) return;
  _engine.System<PointerState>();
  // After Update rather than in the input phase: the input layer may feed the pointer from a
  // hook added after this one, and the edges are gone by the end of the frame.
  _hook = _engine.AddHook(FramePhase::Tweens, [this] { ReadPointerState(); });
}

void UiInput::ReadPointerState() {
  const PointerState& ps = _engine.System<PointerState>();
  if (ps.PressedThisFrame()) PointerDown(ps.Position());
  if (ps.ReleasedThisFrame()) {
    PointerUp(ps.Position());
  } else {
    PointerMove(ps.Position());
  }
}

}  // namespace ph::ui
