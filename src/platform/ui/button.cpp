/*
 * Passes a click on to the subscribers, dropping it while the button is inactive, disabled or not
 * interactable.
 */
#include "platform/ui/button.h"

namespace ph::ui {

void Button::OnPointerClick() {
  if (IsActiveAndEnabled() && IsInteractable()) _onClick.Raise();
}

}  // namespace ph::ui
