#pragma once
// Button: raises OnClick when the pointer is pressed and released over it while it is
// interactable.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace ph::ui {

class Button : public Selectable {
 public:
  Event<>& OnClick() { return _onClick; }
  void OnPointerClick() override;

 private:
  Event<> _onClick;
};

}  // namespace ph::ui
