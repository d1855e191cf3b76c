/*
 * Keeps the check graphic's enabled flag in step with the stored state, and raises the event only
 * after both are updated.
 */
#include "platform/ui/toggle.h"

namespace ph::ui {

void Toggle::Awake() {
  Selectable::Awake();
  // Applies a state given to the constructor, which leaves the check graphic alone.
  ShowCheck();
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  SetIsOnWithoutNotify(on);
  _onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
  _check = Ref<Graphic>(g);
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* g = _check.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick() {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace ph::ui
