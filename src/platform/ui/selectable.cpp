/*
 * Keeps a graphic's state tint matched to the pressed and interactable flags, with disabled
 * winning over pressed; each method that changes a flag ends by refreshing the tint.
 */
#include "platform/ui/selectable.h"

#include "platform/core/node.h"
#include "platform/ui/canvas_group.h"

namespace ph::ui {

void Selectable::Awake() {
  // A target set before this call is kept.
  if (!_target) _target = Ref<Graphic>(GetNode().GetComponent<Graphic>());
  RefreshTint();
}

void Selectable::SetInteractable(bool on) {
  _interactable = on;
  // Without this, a control switched off while held would look pressed when switched on again.
  if (!on) _pressed = false;
  RefreshTint();
}

bool Selectable::IsInteractable() const {
  return _interactable && GroupStateAt(GetNode()).interactable;
}

glm::vec4 Selectable::CurrentTint() const {
  if (!IsInteractable()) return _colors.disabled;
  return _pressed ? _colors.pressed : _colors.normal;
}

void Selectable::RefreshTint() {
  if (Graphic* g = _target.Get()) g->SetStateTint(CurrentTint());
}

void Selectable::OnPointerDown() {
  _pressed = true;
  RefreshTint();
}

void Selectable::OnPointerUp() {
  _pressed = false;
  RefreshTint();
}

void Selectable::OnDisable() {
  OnPointerUp();
}

}  // namespace ph::ui
