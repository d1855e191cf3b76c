#pragma once
// Selectable: what buttons and toggles share: the interactable switch (together with the
// canvas groups above), the pressed state the pointer drives, and the colour tint laid over
// the target graphic (an Image on the same node unless set).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace ph::ui {

struct ColorTint {
  glm::vec4 normal{1.0f};
  glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  // The own switch and every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed; }

  Graphic* TargetGraphic() const { return _target.Get(); }
  void SetTargetGraphic(Graphic* g) { _target = Ref<Graphic>(g); }
  const ColorTint& Colors() const { return _colors; }
  void SetColors(const ColorTint& c) { _colors = c; }
  glm::vec4 CurrentTint() const;

  // Driven by UiInput.
  void OnPointerDown();
  void OnPointerUp();
  virtual void OnPointerClick() = 0;

 protected:
  void Awake() override;
  void LateUpdate() override { RefreshTint(); }
  void OnDisable() override;
  void RefreshTint();

 private:
  bool _interactable = true;
  bool _pressed = false;
  Ref<Graphic> _target;
  ColorTint _colors;
};

}  // namespace ph::ui
