#pragma once
// Toggle: a click flips IsOn and raises OnValueChanged with the new value. The check graphic,
// if set, is drawn only while the toggle is on. SetIsOn raises the event when the value
// changes; SetIsOnWithoutNotify does not (restoring a stored state at start).

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace ph::ui {

class Toggle : public Selectable {
 public:
  Toggle() = default;
  explicit Toggle(bool isOn) : _isOn(isOn) {}

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Event<bool>& OnValueChanged() { return _onValueChanged; }

  Graphic* CheckGraphic() const { return _check.Get(); }
  void SetCheckGraphic(Graphic* g);

  void OnPointerClick() override;

 protected:
  void Awake() override;

 private:
  void ShowCheck();

  bool _isOn = false;
  Ref<Graphic> _check;
  Event<bool> _onValueChanged;
};

}  // namespace ph::ui
